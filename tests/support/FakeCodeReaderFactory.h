#pragma once

#include "FakeCodeReader.h"

#include <QPointer>

namespace orvotest {

// While it lives, every camera reader a screen makes is a FakeCodeReader; it keeps the ones it made.
class FakeCodeReaderFactory {
public:
    FakeCodeReaderFactory();
    ~FakeCodeReaderFactory();
    FakeCodeReaderFactory(const FakeCodeReaderFactory &) = delete;
    FakeCodeReaderFactory &operator=(const FakeCodeReaderFactory &) = delete;

    int madeCount() const { return int(made_.size()); }
    // The last reader made, while it lives.
    FakeCodeReader *last() const { return made_.isEmpty() ? nullptr : made_.last().data(); }

private:
    QList<QPointer<FakeCodeReader>> made_;
};

}  // namespace orvotest
