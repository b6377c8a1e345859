#pragma once

#include <functional>

namespace platform::scan {

// The person's permission to use the camera for video, as the phone reports it. This machine asks
// nobody: a video input (a camera, or the picture files of ORVO_CAMERA_FRAMES) means authorised,
// none means restricted. Tests install one that says anything and answers when told.
class CameraPermission {
public:
    // What authorizationStatus() returns; any other number is a state this app does not know.
    static constexpr int kNotDetermined = 0;
    static constexpr int kRestricted = 1;
    static constexpr int kDenied = 2;
    static constexpr int kAuthorized = 3;

    virtual ~CameraPermission() = default;

    static CameraPermission &shared();
    static void setShared(CameraPermission *permission);  // nullptr puts this machine's back

    virtual int authorizationStatus() const;
    // Asks the person; the answer may come on any thread.
    virtual void requestAccess(std::function<void(bool granted)> answer);

    // The shared permission's answer for a screen: at once when known, else the person's answer, always
    // on the main thread; a status this app does not know answers nothing.
    static void requestOnMainThread(std::function<void(bool granted)> result);

    // Whether capture has something to read: a camera, or ORVO_CAMERA_FRAMES.
    static bool hasVideoInput();
};

}  // namespace platform::scan
