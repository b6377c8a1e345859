/*
 * Installs a factory that builds each camera reader as a FakeCodeReader and records it, then
 * removes the factory on destruction.
 */
#include "FakeCodeReaderFactory.h"

namespace orvotest {

FakeCodeReaderFactory::FakeCodeReaderFactory() {
    platform::scan::CodeReader::setFactory([this](platform::View *, QObject *parent) {
        auto *reader = new FakeCodeReader(parent);
        made_.append(reader);
        return reader;
    });
}

FakeCodeReaderFactory::~FakeCodeReaderFactory() {
    platform::scan::CodeReader::setFactory({});
}

}  // namespace orvotest
