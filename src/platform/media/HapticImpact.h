#pragma once

namespace platform::media {

// A short tap felt in the hand (a scanner's "got it"). A desktop has nothing to vibrate, so the impact
// is only listed when a HapticRecorder lives. Main thread only.
class HapticImpact {
public:
    enum class Style { Light, Medium, Heavy };

    explicit HapticImpact(Style style) : style_(style) {}

    Style style() const { return style_; }
    // Readies the motor so the next impact comes without delay; nothing to ready here.
    void prepare() {}
    void impactOccurred();

private:
    Style style_;
};

}  // namespace platform::media
