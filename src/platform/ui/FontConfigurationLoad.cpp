#include "FontConfigurationLoad.h"

#include <fontconfig/fontconfig.h>

// A configuration that fails to load is the toolkit's to report when it loads it again.
FontConfigurationLoad::FontConfigurationLoad() : loading_([] { FcInit(); }) {}

FontConfigurationLoad::~FontConfigurationLoad() { loading_.join(); }
