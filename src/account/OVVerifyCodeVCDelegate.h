#pragma once

// Told by the SMS code screen each time a fresh code has been sent, and when a code has signed in.
class OVVerifyCodeVCDelegate {
public:
    virtual void didUserRequestedSmscode() = 0;
    // The code is spent: the server takes it only once.
    virtual void didUserUseSmscode() {}

protected:
    ~OVVerifyCodeVCDelegate() = default;
};
