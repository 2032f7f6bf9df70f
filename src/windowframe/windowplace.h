#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>

#include <optional>
#include <vector>

class QWidget;

namespace windowframe {

// Where `client` goes so that, with `frame` around it, it lies inside `available`: moved up and
// left just as far as needed, and never so far that the frame's top-left corner leaves
// `available`.
QPoint fittedClientOrigin(QPoint wanted, QSize client, QMargins frame, QRect available);

// Keeps one window where it belongs. It opens with its client area at a given point, moved onto
// its screen where the screen is too small; once hidden, it is shown again with the geometry and
// the normal or maximised state it had, whatever the window manager did with it meanwhile (some
// put a withdrawn window back on the root at its frame's corner, or forget that it was
// maximised).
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
    struct Hidden {
        QRect geometry;
        QRect normalGeometry;
        Qt::WindowStates state;
    };

    static constexpr std::size_t keptNormalGeometries = 4;

    void noteNormalGeometry();
    QRect normalGeometryWhenMaximised() const;
    QRect openingGeometry(QMargins frame) const;
    void fitOpening();

    QWidget* window_;
    QPoint origin_;
    // Where the window was put to open, as long as nothing else has moved it since.
    std::optional<QRect> opening_;
    QMargins openingFrame_;
    std::optional<Hidden> hidden_;
    // The last few geometries the window had in the normal state, the latest last.
    std::vector<QRect> normalGeometries_;
};

} // namespace windowframe
