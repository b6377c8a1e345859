/*
 * While alive, replaces the editor factory so that each opening of the photo editor makes a plain
 * view controller and records the image, settings and delegate it was given. The destructor puts
 * an empty factory back. Copying is deleted because the factory's lambda holds this.
 */
#pragma once

#include "platform/photos/PhotoEditorViewController.h"

#include <QPointer>

// Stands in for the editor: notes what it was opened with and waits for the test.
struct FakeEditors {
    FakeEditors() {
        platform::photos::PhotoEditorViewController::setFactory(
            [this](const platform::Image &image, const platform::photos::PhotoEditorSettings &given,
                   platform::photos::PhotoEditorDelegate *editorDelegate) {
                editor = new platform::ViewController;
                opened = image;
                settings = given;
                delegate = editorDelegate;
                return editor.data();
            });
    }
    ~FakeEditors() { platform::photos::PhotoEditorViewController::setFactory({}); }
    FakeEditors(const FakeEditors &) = delete;
    FakeEditors &operator=(const FakeEditors &) = delete;

    // A QPointer turns null once the made controller is destroyed, so a test can see whether it
    // was closed.
    QPointer<platform::ViewController> editor;
    platform::Image opened;
    platform::photos::PhotoEditorSettings settings;
    platform::photos::PhotoEditorDelegate *delegate = nullptr;
};
