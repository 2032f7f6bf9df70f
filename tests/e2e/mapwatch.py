"""A window manager that does no more than a test of what a window holds as it is mapped needs.
It draws no frames and places nothing: it maps what asks to be mapped, applies what is asked of
it (configures, _NET_WM_STATE's maximise atoms, minimising, _NET_CLOSE_WINDOW, activating), and
takes a withdrawn window's _NET_WM_STATE and WM_STATE away as openbox and kwin_x11 do.

For each map request it prints a line of JSON: the window's name, the maximise atoms it holds,
whether it wrote its _NET_WM_STATE after it was last withdrawn and before it asked to be mapped,
and its geometry as its configures had left it then. Both of the last two come from the order the
X server told things in, not from asking it later: a client's requests that follow its map reach
the server before anything this window manager asks, and would pass for having come first.

    python3 mapwatch.py
"""

import json
import signal
import sys

from Xlib import X, Xatom, display

NAME = "Mapwatch"
WITHDRAWN, NORMAL, ICONIC = 0, 1, 3
REMOVE, ADD, TOGGLE = 0, 1, 2
CONFIGURE_FIELDS = ((X.CWX, "x"), (X.CWY, "y"), (X.CWWidth, "width"), (X.CWHeight, "height"))


class Mapwatch:
    def __init__(self):
        self.display = display.Display()
        self.screen = self.display.screen()
        self.root = self.screen.root
        atom = self.display.intern_atom
        self.net_wm_state = atom("_NET_WM_STATE")
        self.vert = atom("_NET_WM_STATE_MAXIMIZED_VERT")
        self.horz = atom("_NET_WM_STATE_MAXIMIZED_HORZ")
        self.hidden = atom("_NET_WM_STATE_HIDDEN")
        self.wm_state = atom("WM_STATE")
        self.wm_change_state = atom("WM_CHANGE_STATE")
        self.net_close_window = atom("_NET_CLOSE_WINDOW")
        self.net_active_window = atom("_NET_ACTIVE_WINDOW")
        self.net_frame_extents = atom("_NET_FRAME_EXTENTS")
        self.net_request_frame_extents = atom("_NET_REQUEST_FRAME_EXTENTS")
        self.net_wm_name = atom("_NET_WM_NAME")
        self.utf8 = atom("UTF8_STRING")
        self.wm_protocols = atom("WM_PROTOCOLS")
        self.wm_delete_window = atom("WM_DELETE_WINDOW")
        # Per window id: its geometry as configured, the one it had before it was maximised, and
        # whether it wrote its state since it was last withdrawn.
        self.geometry = {}
        self.before_maximised = {}
        self.state_written = {}
        self.withdrawn = set()
        self.iconic = set()

        self.root.change_attributes(event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.display.sync()  # another window manager makes this fail
        check = self.root.create_window(-1, -1, 1, 1, 0, X.CopyFromParent)
        check.change_property(self.net_wm_name, self.utf8, 8, NAME.encode())
        supporting = atom("_NET_SUPPORTING_WM_CHECK")
        check.change_property(supporting, Xatom.WINDOW, 32, [check.id])
        self.root.change_property(atom("_NET_SUPPORTED"), Xatom.ATOM, 32,
                                  [self.net_wm_state, self.vert, self.horz, self.hidden, self.net_close_window,
                                   self.net_active_window, self.net_frame_extents])
        self.root.change_property(supporting, Xatom.WINDOW, 32, [check.id])
        self.display.sync()

    def window(self, window_id):
        return self.display.create_resource_object("window", window_id)

    def states(self, window):
        prop = window.get_full_property(self.net_wm_state, Xatom.ATOM)
        return list(prop.value) if prop else []

    def configure(self, window, geometry):
        self.geometry[window.id] = list(geometry)
        x, y, width, height = geometry
        window.configure(x=x, y=y, width=width, height=height)

    def set_states(self, window, states):
        """Writes the states and gives the window the geometry they mean."""
        window.change_property(self.net_wm_state, Xatom.ATOM, 32, states)
        maximised = self.vert in states or self.horz in states
        current = self.geometry.get(window.id) or self.read_geometry(window)
        if maximised:
            normal = self.before_maximised.setdefault(window.id, current)
        else:
            normal = self.before_maximised.pop(window.id, current)
        x, y, width, height = normal
        if self.horz in states:
            x, width = 0, self.screen.width_in_pixels
        if self.vert in states:
            y, height = 0, self.screen.height_in_pixels
        if [x, y, width, height] != current:
            self.configure(window, (x, y, width, height))

    def read_geometry(self, window):
        g = window.get_geometry()
        return [g.x, g.y, g.width, g.height]

    def name(self, window):
        prop = window.get_full_property(self.net_wm_name, self.utf8)
        return prop.value.decode("utf-8", "replace") if prop else ""

    def activate(self, window):
        window.set_input_focus(X.RevertToPointerRoot, X.CurrentTime)
        self.root.change_property(self.net_active_window, Xatom.WINDOW, 32, [window.id])

    def on_map_request(self, event):
        window = event.window
        states = self.states(window)
        if window.id not in self.geometry:
            self.geometry[window.id] = self.read_geometry(window)  # as it was created
        print(json.dumps({
            "name": self.name(window),
            "maximised": sorted(name for name, atom in (("horz", self.horz), ("vert", self.vert)) if atom in states),
            "state_written_first": self.state_written.get(window.id, False),
            "geometry": self.geometry.get(window.id),
        }), flush=True)
        window.change_attributes(event_mask=X.PropertyChangeMask)
        window.change_property(self.wm_state, self.wm_state, 32, [NORMAL, X.NONE])
        window.change_property(self.net_frame_extents, Xatom.CARDINAL, 32, [0, 0, 0, 0])
        self.iconic.discard(window.id)
        self.withdrawn.discard(window.id)
        window.map()
        self.set_states(window, [s for s in states if s != self.hidden])
        self.activate(window)

    def on_configure_request(self, event):
        window = event.window
        current = self.geometry.get(window.id) or [event.x, event.y, event.width, event.height]
        # A maximised window keeps its place and size in the directions it is maximised in.
        states = self.states(window) if window.id not in self.withdrawn else []
        kept = (self.horz in states, self.vert in states, self.horz in states, self.vert in states)
        wanted = [getattr(event, field) if event.value_mask & flag and not keep else value
                  for (flag, field), value, keep in zip(CONFIGURE_FIELDS, current, kept)]
        self.configure(window, wanted)

    def on_withdrawn(self, window):
        # What openbox and kwin_x11 do; the toolkit does not read the deletion of WM_STATE.
        window.delete_property(self.net_wm_state)
        window.delete_property(self.wm_state)
        self.before_maximised.pop(window.id, None)
        self.iconic.discard(window.id)
        self.withdrawn.add(window.id)
        self.state_written[window.id] = False

    def on_client_message(self, event):
        window = event.window
        kind, data = event.client_type, event.data[1]
        if window.id in self.withdrawn:
            return  # not managed: a withdrawn window's state is the client's own to write
        if kind == self.net_wm_state:
            states = self.states(window)
            for changed in data[1:3]:
                if not changed:
                    continue
                present = changed in states
                if data[0] == REMOVE or (data[0] == TOGGLE and present):
                    states = [s for s in states if s != changed]
                elif not present:
                    states.append(changed)
            self.set_states(window, states)
        elif kind == self.wm_change_state and data[0] == ICONIC:
            self.iconic.add(window.id)
            window.unmap()
            window.change_property(self.wm_state, self.wm_state, 32, [ICONIC, X.NONE])
            window.change_property(self.net_wm_state, Xatom.ATOM, 32, self.states(window) + [self.hidden])
        elif kind == self.net_active_window:
            if window.id in self.iconic:
                self.iconic.discard(window.id)
                window.map()
                window.change_property(self.wm_state, self.wm_state, 32, [NORMAL, X.NONE])
                self.set_states(window, [s for s in self.states(window) if s != self.hidden])
            self.activate(window)
        elif kind == self.net_close_window:
            message = display.event.ClientMessage(
                window=window, client_type=self.wm_protocols,
                data=(32, [self.wm_delete_window, X.CurrentTime, 0, 0, 0]))
            window.send_event(message)
        elif kind == self.net_request_frame_extents:
            window.change_property(self.net_frame_extents, Xatom.CARDINAL, 32, [0, 0, 0, 0])

    def on_unmap(self, event):
        if event.send_event:
            # ICCCM's synthetic unmap: the client withdraws a window, mapped or an icon.
            self.on_withdrawn(event.window)
        elif event.window.id not in self.iconic:
            self.on_withdrawn(event.window)

    def run(self):
        while True:
            event = self.display.next_event()
            if event.type == X.MapRequest:
                self.on_map_request(event)
            elif event.type == X.ConfigureRequest:
                self.on_configure_request(event)
            elif event.type == X.ClientMessage:
                self.on_client_message(event)
            elif event.type == X.UnmapNotify:
                self.on_unmap(event)
            elif event.type == X.PropertyNotify and event.atom == self.net_wm_state \
                    and event.state == X.PropertyNewValue and event.window.id in self.withdrawn:
                # This window manager writes the state of mapped windows and icons only.
                self.state_written[event.window.id] = True
            self.display.flush()


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    Mapwatch().run()
