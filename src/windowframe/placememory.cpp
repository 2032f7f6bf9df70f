#include "windowframe/placememory.h"

#include <QRegion>

#include <algorithm>
#include <limits>
#include <utility>

namespace windowframe {
namespace {

// A geometry told in these states is not the normal one, so settle() does not store it in normal_.
constexpr Qt::WindowStates wideStates = Qt::WindowMaximized | Qt::WindowFullScreen;

qint64 overlap(QRect a, QRect b)
{
    const QRect common = a.intersected(b);
    // Widened before the multiplication, so that a large area does not overflow int.
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

qint64 squaredDistance(QRect a, QRect b)
{
    // QRect's right() is left() + width() - 1, so rectangles side by side are 1 apart, not 0.
    // Where they overlap along an axis, that axis adds 0.
    const qint64 dx = std::max({0, a.left() - b.right(), b.left() - a.right()});
    const qint64 dy = std::max({0, a.top() - b.bottom(), b.top() - a.bottom()});
    return dx * dx + dy * dy;
}

// The area `outer` overlaps most; where it overlaps none, the closest one.
QRect nearestArea(QRect outer, const QVector<QRect>& available)
{
    QRect nearest;
    qint64 mostOverlap = 0;
    qint64 leastDistance = std::numeric_limits<qint64>::max();
    for (const QRect& area : available) {
        const qint64 shared = overlap(outer, area);
        const qint64 distance = squaredDistance(outer, area);
        // An overlap of any size beats every distance, and on a tie the earlier area stays.
        if (shared > mostOverlap || (mostOverlap == 0 && shared == 0 && distance < leastDistance)) {
            nearest = area;
            mostOverlap = shared;
            leastDistance = distance;
        }
    }
    return nearest;
}

} // namespace

QPoint fittedClientOrigin(QPoint wanted, QSize client, QMargins frame, QRect available)
{
    if (!available.isValid())
        return wanted;
    const QRect outer = QRect(wanted, client).marginsAdded(frame);
    QPoint corner = outer.topLeft();
    // On an area spanning x 0 to 999, a client 300 wide wanted at 900 with side frames of 5 spans
    // 895 to 1204 with its frame; it moves left by 205 and the client lands at 695.
    corner.rx() -= std::max(0, outer.right() - available.right());
    corner.ry() -= std::max(0, outer.bottom() - available.bottom());
    // Comes after the right and bottom edges, so that a window larger than the area keeps its
    // top-left corner inside and sticks out at the other end.
    corner.rx() = std::max(corner.x(), available.left());
    corner.ry() = std::max(corner.y(), available.top());
    return corner + QPoint(frame.left(), frame.top());
}

QRect fittedToScreens(QRect client, QMargins frame, const QVector<QRect>& available)
{
    const QRect outer = client.marginsAdded(frame);
    // All areas are subtracted together, so a window straddling two adjoining screens counts as
    // covered and is not moved.
    QRegion uncovered(outer);
    for (const QRect& area : available)
        uncovered -= QRegion(area);
    if (uncovered.isEmpty() || available.isEmpty())
        return client;
    const QRect area = nearestArea(outer, available);
    return QRect(fittedClientOrigin(client.topLeft(), client.size(), frame, area), client.size());
}

QRect placeToShowAgain(QRect remembered, QMargins frame, const QVector<QRect>& now,
                       const QVector<QRect>& whenLeft)
{
    // The empty margins test the client area alone. One too large for its area but flush with the
    // area's top-left corner also comes back unchanged and passes.
    const bool onScreens = fittedToScreens(remembered, QMargins(), now) == remembered;
    return now == whenLeft && onScreens ? remembered : fittedToScreens(remembered, frame, now);
}

Stretched stillToAskFor(Stretched given, Stretched shown)
{
    return given & shown ? Stretched() : given;
}

std::optional<QRect> columnToAskFor(QRect column, QRect mapped, Stretched shown)
{
    const bool elsewhere = mapped.x() != column.x() || mapped.width() != column.width();
    return shown == Stretch::vertically && elsewhere ? std::optional<QRect>(column) : std::nullopt;
}

PlaceMemory::PlaceMemory(QRect normal, qreal scale) : normal_(normal), scale_(scale) {}

void PlaceMemory::told(QRect geometry, Qt::WindowStates state, qreal scale, Stretched stretched)
{
    told_ = Told{geometry, state, scale, stretched};
    const bool normalState = !(state & (wideStates | Qt::WindowMinimized)) && !stretched;
    // (A window manager may tell the normal state before the maximised geometry, and then give
    // the window a geometry of its own: that is not the way back.)
    if (unmaximise_ == Unmaximise::toTheNormalGeometry && normalState && geometry == normal_ &&
        seenMaximised_ != normal_)
        backToNormal_ = true;
    if (normalState && geometry.size() == normal_.size() && qFuzzyCompare(scale, scale_))
        movedTo_ = geometry;
}

std::optional<PlaceMemory::Correction> PlaceMemory::settle()
{
    if (!told_)
        return std::nullopt;
    const Told told = *told_;
    told_.reset();
    const std::optional<QRect> movedTo = std::exchange(movedTo_, std::nullopt);
    if (heldUntilMapped_)
        return std::nullopt;
    // Up to the first settle after the window was mapped, what it is told is its mapping.
    const bool mapping = mapping_ != Mapping::done;
    if (mapping_ == Mapping::mapped && !(told.state & Qt::WindowMinimized))
        mapping_ = Mapping::done;
    // The window system's own maximise in both directions is the full one, whether or not the
    // toolkit has told it yet.
    const Qt::WindowStates wide = (told.state & wideStates) ? told.state & wideStates
                                  : told.stretched == stretchedBothWays
                                      ? Qt::WindowStates(Qt::WindowMaximized)
                                      : Qt::WindowStates();
    const Stretched partly = wide ? Stretched() : told.stretched;
    const bool leavesTheNormalState = (wide || partly || (told.state & Qt::WindowMinimized)) &&
                                      state_ == Qt::WindowNoState && !partly_ &&
                                      unmaximise_ == Unmaximise::asTheWindowManagerDoes;
    if (leavesTheNormalState && movedTo)
        normal_ = *movedTo;
    if (told.state & Qt::WindowMinimized) {
        // An icon keeps the geometry and the state it was minimised from, where it tells one.
        if (wide || partly) {
            state_ = wide;
            partly_ = partly;
        }
        return std::nullopt;
    }
    if (wide || partly) {
        // Maximised, or maximised one way: its geometry is not a normal one.
        state_ = wide;
        partly_ = partly;
        seenMaximised_ = told.geometry;
        if (unmaximise_ == Unmaximise::toTheNormalGeometry && normalBeforeMaximised_)
            unmaximise_ = Unmaximise::asTheWindowManagerDoes;
        if (unmaximise_ == Unmaximise::onceSeenMaximised) {
            unmaximise_ = Unmaximise::toTheNormalGeometry;
            givenBack_ = 0;
            backToNormal_ = false;
            normalBeforeMaximised_ = false;
            if (!mappedAt_)
                mappedAt_ = told.geometry.topLeft();
        }
        return std::nullopt;
    }
    state_ = Qt::WindowNoState;
    partly_ = {};
    const bool scaleChanged = !qFuzzyCompare(told.scale, scale_);
    scale_ = told.scale;
    if (unmaximise_ == Unmaximise::toTheNormalGeometry) {
        const bool whereMapped = unmaximisesToWhereMapped_ && told.geometry != normal_ &&
                                 told.geometry.topLeft() == mappedAt_;
        const bool wrong =
            !backToNormal_ && (told.geometry.size() != normal_.size() || whereMapped);
        if (wrong && givenBack_ < givenBackAtMost) {
            ++givenBack_;
            return Correction{normal_};
        }
        // Not yet un-maximised where the window manager never gave it a maximised geometry
        // (kwin, for a window closed while minimised); maximised again from there, it is the
        // visitor's own maximise.
        if (told.geometry == normal_ && seenMaximised_ == normal_)
            normalBeforeMaximised_ = true;
        else
            unmaximise_ = Unmaximise::asTheWindowManagerDoes;
    }
    if (unmaximise_ == Unmaximise::onceSeenMaximised) {
        // Shown again to be maximised, and not seen so yet: another normal geometry as it is
        // being mapped is the window manager's mapping, not the visitor's.
        // The mapping told again (mutter writes the window's state after mapping it) is still it.
        if (told.geometry == passedOver_)
            return std::nullopt;
        if (mapping && told.geometry != normal_ && givenBack_ < givenBackAtMost) {
            ++givenBack_;
            passedOver_ = told.geometry;
            if (!mappedAt_)
                mappedAt_ = told.geometry.topLeft();
            return std::nullopt;
        }
        if (told.geometry != normal_)
            unmaximise_ = Unmaximise::asTheWindowManagerDoes;
    }
    if (scaleChanged && told.geometry.size() != normal_.size()) {
        normal_.moveTopLeft(told.geometry.topLeft());
        return Correction{normal_};
    }
    normal_ = told.geometry;
    return std::nullopt;
}

void PlaceMemory::place(QRect normal, qreal scale)
{
    normal_ = normal;
    scale_ = scale;
    state_ = Qt::WindowNoState;
    partly_ = {};
    tile_.reset();
    told_.reset();
    movedTo_.reset();
    unmaximise_ = Unmaximise::asTheWindowManagerDoes;
    mapping_ = Mapping::done;
    heldUntilMapped_ = false;
}

void PlaceMemory::hide(QRect geometry, Qt::WindowStates state, qreal scale, Stretched stretched)
{
    told(geometry, state, scale, stretched);
    settle();
    const bool otherColumn =
        seenMaximised_.x() != normal_.x() || seenMaximised_.width() != normal_.width();
    tile_ = partly_ == Stretch::vertically && otherColumn ? std::optional<QRect>(seenMaximised_)
                                                          : std::nullopt;
}

void PlaceMemory::show(QRect normal)
{
    normal_ = normal;
    told_.reset();
    movedTo_.reset();
    unmaximise_ = (state_ & wideStates) || partly_ ? Unmaximise::onceSeenMaximised
                                                   : Unmaximise::asTheWindowManagerDoes;
    givenBack_ = 0;
    mappedAt_.reset();
    passedOver_.reset();
    mapping_ = Mapping::notYet;
    heldUntilMapped_ = unmaximise_ == Unmaximise::asTheWindowManagerDoes;
}

void PlaceMemory::mapped()
{
    if (mapping_ == Mapping::notYet)
        mapping_ = Mapping::mapped;
    heldUntilMapped_ = false;
}

QString PlaceMemory::phase() const
{
    static const char* const unmaximise[] = {"as the window manager does", "once seen maximised",
                                             "to the normal geometry"};
    static const char* const mapping[] = {"not mapped", "mapped", "settled"};
    return QStringLiteral("%1, %2, given back %3")
        .arg(QLatin1String(unmaximise[int(unmaximise_)]), QLatin1String(mapping[int(mapping_)]))
        .arg(givenBack_);
}

Stretched PlaceMemory::stretched() const
{
    return state_ & Qt::WindowMaximized ? stretchedBothWays : partly_;
}

} // namespace windowframe
