#pragma once

// Told by the SMS code screen each time a fresh code has been sent.
class OVVerifyCodeVCDelegate {
public:
    virtual void didUserRequestedSmscode() = 0;

protected:
    ~OVVerifyCodeVCDelegate() = default;
};
