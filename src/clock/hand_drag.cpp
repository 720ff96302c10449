// SPDX-License-Identifier: GPL-3.0-or-later
#include "clock/hand_drag.h"

#include <cmath>
#include <numbers>

#include "clock/clock.h"

namespace quendolin {

namespace {

// A point in units of the minute hand's half-axes, from the centre.
struct DialOffset {
    double u;
    double v;
};

DialOffset offsetFromCentre(int x, int y) {
    const DialGeometry dial = dialGeometry();
    return {(x - dial.centre.x) / static_cast<double>(dial.minuteHand.halfWidth),
            (y - dial.centre.y) / static_cast<double>(dial.minuteHand.halfHeight)};
}

// Apart round the dial, 0 to 30 positions.
double positionsApart(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), dialPositions);
    return std::min(d, dialPositions - d);
}

// The inverse of handAngle: the end lies at centre - (cos a, sin a).
double positionOf(DialOffset p) {
    const double angle = std::atan2(-p.v, -p.u);
    const double position = angle * dialPositions / (2 * std::numbers::pi) - 15.0;
    return std::fmod(position + 2 * dialPositions, dialPositions);
}

}  // namespace

std::optional<double> dialPositionAt(int x, int y) {
    const DialGeometry dial = dialGeometry();
    const DialOffset p = offsetFromCentre(x, y);
    const double reach = std::hypot(p.u, p.v) * dial.minuteHand.halfWidth;
    if (reach <= dial.hubRadius || reach > dial.rimInnerRadius) return std::nullopt;
    return positionOf(p);
}

ClockHand handAt(int x, int y, int hour, int minute) {
    const auto position = dialPositionAt(x, y);
    if (!position) return ClockHand::none;
    const DialGeometry dial = dialGeometry();
    const DialOffset p = offsetFromCentre(x, y);
    constexpr double grip = dialPositions / 12.0;
    const double toMinute = positionsApart(*position, minute);
    const double toHour = positionsApart(*position, hourHandPosition(hour % 12, minute));
    // Beyond the hour hand's tip only the minute hand reaches; over both
    // hands lying together, the shorter one is held.
    const double hourReach = dial.hourHand.halfWidth / dial.minuteHand.halfWidth + 0.05;
    const bool hourInReach = std::hypot(p.u, p.v) <= hourReach && toHour <= grip;
    if (hourInReach && toHour <= toMinute) return ClockHand::hour;
    if (toMinute <= grip) return ClockHand::minute;
    return hourInReach ? ClockHand::hour : ClockHand::none;
}

void moveHandTo(ClockHand hand, double position, int stepMinutes, int& hour, int& minute) {
    if (hand == ClockHand::minute && stepMinutes < 60) {
        const int snapped = static_cast<int>(std::lround(position / stepMinutes)) * stepMinutes % dialPositions;
        // Past twelve the hour moves on, as the minute keys move it; the hand
        // goes the shorter way round from where it was.
        const int moved = snapped - minute;
        minute = snapped;
        if (moved < -dialPositions / 2) stepHour(Direction::forward, hour);
        if (moved > dialPositions / 2) stepHour(Direction::backward, hour);
    } else if (hand == ClockHand::hour) {
        const double hours = (position - minute / 12) / 5.0;
        const int target = static_cast<int>(std::lround(hours)) % 12;
        // The shorter way round, so that passing twelve changes the half of the day.
        int steps = ((target - hour % 12) % 12 + 12) % 12;
        if (steps > 6) steps -= 12;
        for (; steps > 0; --steps) stepHour(Direction::forward, hour);
        for (; steps < 0; ++steps) stepHour(Direction::backward, hour);
    }
}

HitArea dialHitArea() {
    const DialGeometry dial = dialGeometry();
    const int across = dial.rimInnerRadius;
    const int down = static_cast<int>(std::ceil(across * dial.minuteHand.halfHeight / dial.minuteHand.halfWidth));
    return {dial.centre.x - across, dial.centre.y - down, dial.centre.x + across, dial.centre.y + down,
            HitArea::handOnPointer()};
}

bool HandDrag::follow(KeyPress key, int stepMinutes, int& hour, int& minute) {
    if (!key.isPointer()) return false;
    if (key.pointerAction() == PointerEvent::Action::press) held = handAt(key.x, key.y, hour, minute);
    const ClockHand hand = held;
    if (key.pointerAction() == PointerEvent::Action::release) held = ClockHand::none;
    if (hand == ClockHand::none || key.pointerAction() == PointerEvent::Action::press) return false;
    // Held, a hand follows the pointer anywhere but right over the hub.
    const DialOffset p = offsetFromCentre(key.x, key.y);
    if (std::hypot(p.u, p.v) * dialGeometry().minuteHand.halfWidth <= dialGeometry().hubRadius) return false;
    const int hourBefore = hour, minuteBefore = minute;
    moveHandTo(hand, positionOf(p), stepMinutes, hour, minute);
    return hour != hourBefore || minute != minuteBefore;
}

}  // namespace quendolin
