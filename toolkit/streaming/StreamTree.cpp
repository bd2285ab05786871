/*
 * Builds the dotted path by which errors name a record; an empty path gives an empty string.
 */
#include "toolkit/streaming/StreamTree.h"

namespace Streaming {

std::string ComponentPath(const std::vector<const ObjectRecord*>& path) {
    std::string text;
    for (const ObjectRecord* record : path) {
        if (!text.empty()) text += '.';
        text += record->Name.empty() ? record->ClassName : record->Name;
    }
    return text;
}

} // namespace Streaming
