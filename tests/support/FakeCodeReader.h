#pragma once

#include "platform/scan/CodeReader.h"

#include <QList>

namespace orvotest {

// A camera reader that reads nothing by itself: the test hands it texts, which reach the screen as
// read codes while it runs. It counts starts and stops and records the torch.
class FakeCodeReader : public platform::scan::CodeReader {
    Q_OBJECT
public:
    explicit FakeCodeReader(QObject *parent = nullptr) : CodeReader(parent) {}

    // Whether capture reports its start inside start(); otherwise at completeStart().
    bool startsAtOnce = true;
    bool torch = true;
    int startCount = 0;
    int stopCount = 0;
    QList<bool> torchChanges;

    // As if the camera had read the text.
    void deliver(const QString &text) { textRead(text); }
    void completeStart() { captureStarted(); }

    bool hasTorch() const override { return torch; }

protected:
    void startCapture() override {
        ++startCount;
        if (startsAtOnce) captureStarted();
    }
    void stopCapture() override { ++stopCount; }
    void applyTorch(bool on) override { torchChanges.append(on); }
};

}  // namespace orvotest
