#pragma once

// The bell of the event monitor and the blinking of its acknowledgement button.
//
// The bell button (chkBell) has three states: grey at the start, ticked (the bell silenced) and
// unticked. While alarms wait for an acknowledgement, every poll flips the button's bold caption and
// the PC beeps each time it turns bold, unless the bell is silenced: one beep every two seconds.
// Silencing lasts until a new alarm arrives.
class AlarmBell {
public:
    enum class State { Unticked = 0, Ticked = 1, Grey = 2 };

    State Value() const { return state_; }
    bool Silenced() const { return state_ == State::Ticked; }
    void setValue(State state) { state_ = state; }

    // A new alarm unticks the bell.
    void NewAlarm() { state_ = State::Unticked; }

    // One poll: with no alarm waiting the caption is plain; otherwise its boldness flips. True when
    // the PC beeps now.
    bool Poll(bool alarmsWaiting);
    bool CaptionBold() const { return bold_; }

private:
    State state_ = State::Grey;
    bool bold_ = false;
};
