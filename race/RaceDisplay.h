#pragma once

/// What the race tells the in-race display as it happens. The race screen, a layer
/// above the race, takes these and shows them; the race never reaches into the
/// screens, and the display never drives the car (it asks the level to launch it).
class RaceDisplay {
public:
    /// The player's placing, 1 to 9.
    virtual void UpdatePosition(int position) = 0;
    /// The player car is wrecked: its placing leaves the screen until the next race.
    virtual void HidePlacing() = 0;
    /// A landing streak of `count` jumps.
    virtual void Streak(int count) = 0;
    /// A coin worth `value` picked up.
    virtual void GetCoin(int value) = 0;
    /// The player car crossed the finish line and the slow motion is on: the launch
    /// gauge starts, and nothing that leaves the race is offered any more.
    virtual void FinishLineCrossed() = 0;

protected:
    ~RaceDisplay() = default;
};
