/*
 * Built once on first use and shared by every option mapping.
 */
#include "customers/HLCreateRecordConfigItem.h"

const platform::KeyMap &HLCreateRecordConfigItem::keyMap() {
    static const platform::KeyMap keys{{"key", "k"}, {"value", "v"}};
    return keys;
}
