#pragma once

#include "windowframe/placememory.h"

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWindow>

#include <optional>

class QWidget;

namespace windowframe {

// Keeps one window where it belongs. It opens with its client area at a given point, moved onto
// its screen where the screen is too small; once hidden, it is shown again with the geometry and
// the normal or maximised state it had, whatever the window manager did with it meanwhile (some
// put a withdrawn window back on the root at its frame's corner, or forget that it was
// maximised), moved onto the screens present then where they no longer hold it.
class WindowPlace : public QObject {
    Q_OBJECT
public:
    // Places `window` (not yet shown) with its client area at `origin`, or as near as its screen
    // allows, and keeps its place from then on.
    WindowPlace(QWidget* window, QPoint origin);

    // The place of `window`, if it has one.
    static WindowPlace* of(QWidget* window);

    // Called right before the window is shown: gives it back its geometry and state.
    void restore();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    qreal scale() const;
    void tell();
    void noteAreasIfMoved(QRect normalBefore);
    void settle();
    // The directions the window system shows the window maximised in now.
    Stretched stretched() const;
    // The program hides the window: what it is left as is taken now.
    void leave();
    void watchPlatformWindow();
    QRect openingGeometry(QMargins frame) const;
    void placeToOpen(QMargins frame);
    void fitOpening();
    void mappedAgain();
    void checkMapped();
    void checkColumn(Stretched shown);
    QRect columnToShowIn() const;

    QWidget* window_;
    QPoint origin_;
    // Where the window was put to open, as long as nothing else has moved it since.
    std::optional<QRect> opening_;
    QMargins openingFrame_;
    PlaceMemory memory_;
    // The screens' available areas when the window got its normal geometry: where they are the
    // same when it is shown again, and its client area is on them, it comes back where it was.
    QVector<QRect> areasSeen_;
    // Runs once the event loop has delivered what the window system told; restarted by each
    // new thing it tells.
    QTimer settleTimer_;
    bool settling_ = false;
    QPointer<QWindow> watched_;
    // What the window was left as was taken as the toolkit began to hide it, before the unmap.
    bool leftBeforeUnmap_ = false;
    // What the window was given to be mapped in, maximised one way or both: looked at once it
    // is mapped.
    struct MapCheck {
        Stretched given;
        QRect column; // whose x and width it is to be shown over, maximised vertically only
    };
    std::optional<MapCheck> toCheckOnMap_;
    // Shown again, and not yet exposed.
    bool awaitingMap_ = false;
    // The column a window shown again maximised vertically only is to be shown over, where the
    // window manager did not yet show it maximised at its first expose: looked at once it does.
    std::optional<QRect> columnToCheck_;
};

} // namespace windowframe
