#include "FontConfigurationLoad.h"

#include <QFontDatabase>
#include <QStringList>
#include <fontconfig/fontconfig.h>

// A configuration that fails to load is the toolkit's to report when it loads it again.
FontConfigurationLoad::FontConfigurationLoad()
    : loading_([made = applicationMade_.get_future()]() mutable {
        FcInit();
        if (made.get()) QFontDatabase::families();
      }) {}

FontConfigurationLoad::~FontConfigurationLoad() {
  Finish();
}

void FontConfigurationLoad::ApplicationMade() {
  if (told_) return;
  told_ = true;
  applicationMade_.set_value(true);
}

void FontConfigurationLoad::Finish() {
  if (!told_) {
    told_ = true;
    applicationMade_.set_value(false);
  }
  if (loading_.joinable()) loading_.join();
}
