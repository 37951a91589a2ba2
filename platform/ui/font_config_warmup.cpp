#include "platform/ui/font_config_warmup.h"

#ifdef LT_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace lt::platform {

FontConfigWarmUp::FontConfigWarmUp() {
#ifdef LT_HAVE_FONTCONFIG
    // FcInit makes the configuration current for the whole process; the font database Qt
    // fills later finds it made (were Qt first after all, fontconfig keeps one of the two).
    reader_ = std::thread([] { FcInit(); });
#endif
}

FontConfigWarmUp::~FontConfigWarmUp() {
    if (reader_.joinable()) reader_.join();
}

}  // namespace lt::platform
