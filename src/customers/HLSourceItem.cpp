/*
 * Maps the sourceId property to the reply's "id" key, built once.
 */
#include "customers/HLSourceItem.h"

const platform::KeyMap &HLSourceItem::keyMap() {
    static const platform::KeyMap keys{{"sourceId", "id"}};
    return keys;
}
