// The font configuration, read on another core while the application object is made.
#pragma once

#include <thread>

namespace lt::platform {

// Reading fontconfig's configuration files and caches is a tenth of the work before the
// window's first paint; Qt does it at the first text a widget lays out. While this object
// lives, another thread reads it; the destructor waits for that thread.
class FontConfigWarmUp {
  public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

  private:
    std::thread reader_;
};

}  // namespace lt::platform
