/*
 * Defines the one token that is not a UITheme alias.
 */
#include "DS.h"

namespace DS {

const AdaptiveColor& accentText() {
    static const AdaptiveColor white(0xFFFFFF, 0xFFFFFF);
    return white;
}

} // namespace DS
