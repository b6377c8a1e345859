/*
 * Takes one picture per capture call with a fresh camera, session and image capture, all children
 * of a holder under the caller's context. The capture is asked for once the image capture reports
 * ready. The picture, or an empty Image on any camera or capture error, goes to the completion at
 * most once, and then the holder is deleted.
 */
#include "platform/media/devices/QtStillCamera.h"

#include <QCamera>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>
#include <memory>

namespace platform::scan {

bool QtStillCamera::isAvailable() const {
    return !QMediaDevices::videoInputs().isEmpty();
}

void QtStillCamera::capture(QObject *context, Completion completion) {
    // One session per picture, owned by a holder that dies with the context or after the picture.
    auto *holder = new QObject(context);
    auto *session = new QMediaCaptureSession(holder);
    auto *camera = new QCamera(QMediaDevices::defaultVideoInput(), holder);
    auto *imageCapture = new QImageCapture(holder);
    session->setCamera(camera);
    session->setImageCapture(imageCapture);
    // Shared by every copy of finish, so all the connections see one completion; emptying it makes
    // a later signal, such as an error after the picture, do nothing.
    auto done = std::make_shared<Completion>(std::move(completion));
    auto finish = [holder, done](const Image &picture) {
        if (!*done) return;
        const Completion call = std::exchange(*done, {});
        // Deleted later rather than now, since finish runs inside a signal of an object the holder
        // owns.
        holder->deleteLater();
        call(picture);
    };
    QObject::connect(imageCapture, &QImageCapture::readyForCaptureChanged, holder,
                     [imageCapture](bool ready) {
                         if (ready) imageCapture->capture();
                     });
    QObject::connect(imageCapture, &QImageCapture::imageCaptured, holder,
                     [finish](int, const QImage &image) { finish(Image(image)); });
    QObject::connect(imageCapture, &QImageCapture::errorOccurred, holder,
                     [finish](int, QImageCapture::Error, const QString &) { finish(Image()); });
    QObject::connect(camera, &QCamera::errorOccurred, holder,
                     [finish](QCamera::Error, const QString &) { finish(Image()); });
    camera->start();
}

}  // namespace platform::scan
