/*
 * Builds the registry at the first instance() call, even when threads race for it.
 */
#include "platform/PlatformRegistry.h"

PlatformRegistry& PlatformRegistry::instance() {
    static PlatformRegistry registry;
    return registry;
}
