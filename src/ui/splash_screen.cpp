#include "ui/splash_screen.h"

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "core/trace.h"
#include "jar/jar_file.h"
#include "platform/files.h"
#include "platform/library.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "runtime/runtime_choice.h"

namespace launcher {

namespace {

using SplashInitFunction = void (*)();
using SplashCloseFunction = void (*)();
using SplashLoadFileFunction = int (*)(const char*);
using SplashLoadMemoryFunction = int (*)(void*, int);
using SplashSetFileJarNameFunction = void (*)(const char*, const char*);
using SplashSetScaleFactorFunction = void (*)(float);
// The library answers this one with a JNI boolean, an unsigned char.
using SplashGetScaledImageNameFunction = unsigned char (*)(const char*, const char*, float*, char*,
                                                           std::size_t);
using SplashGetScaledImgNameMaxPstfixLenFunction = int (*)(const char*);

// The entry points of the runtime's splash-screen library. The three that
// pick an image for a high-resolution screen came with Java 9 and may be
// missing; the others every runtime with the library has.
struct SplashLibrary {
  SplashInitFunction init = nullptr;
  SplashCloseFunction close = nullptr;
  SplashLoadFileFunction loadFile = nullptr;
  SplashLoadMemoryFunction loadMemory = nullptr;
  SplashSetFileJarNameFunction setFileJarName = nullptr;
  SplashSetScaleFactorFunction setScaleFactor = nullptr;
  SplashGetScaledImageNameFunction scaledImageName = nullptr;
  SplashGetScaledImgNameMaxPstfixLenFunction scaledSuffixLength = nullptr;
};

template <typename Function>
void find(void* library, const char* name, Function& function) {
  platform::SystemError error;
  function = reinterpret_cast<Function>(platform::findSymbol(library, name, error));
}

// The library lies in the folder above the VM library's own (lib/server on
// Linux, bin\server on Windows, also in the jre folder of Java 8), where the
// VM's graphics code loads it from: the program then meets the splash the
// launcher showed, not a second copy of the library.
bool loadSplashLibrary(const Settings& settings, const ChosenRuntime& runtime,
                       SplashLibrary& splash) {
  std::string vmFolder;
  std::string runtimeFolder;
  if (!platform::parentFolder(runtime.jvmLibraryPath, vmFolder) ||
      !platform::parentFolder(vmFolder, runtimeFolder)) {
    return false;
  }
  const std::string path = runtimeFolder + platform::kDirSeparator + platform::kSplashScreenLibrary;
  void* library = nullptr;
  platform::SystemError error;
  if (!platform::loadLibrary(path, library, error)) {
    trace(settings.traceDecisions, [&] {
      return "splash screen: the runtime's library " + path + " does not load (" +
             (error.detail.empty() ? std::to_string(error.code) : error.detail) + "), no splash";
    });
    return false;
  }
  find(library, "SplashInit", splash.init);
  find(library, "SplashClose", splash.close);
  find(library, "SplashLoadFile", splash.loadFile);
  find(library, "SplashLoadMemory", splash.loadMemory);
  find(library, "SplashSetFileJarName", splash.setFileJarName);
  find(library, "SplashSetScaleFactor", splash.setScaleFactor);
  find(library, "SplashGetScaledImageName", splash.scaledImageName);
  find(library, "SplashGetScaledImgNameMaxPstfixLen", splash.scaledSuffixLength);
  if (splash.init == nullptr || splash.loadFile == nullptr || splash.loadMemory == nullptr ||
      splash.setFileJarName == nullptr) {
    trace(settings.traceDecisions,
          [&] { return "splash screen: " + path + " lacks the splash entry points, no splash"; });
    return false;
  }
  return true;
}

// The name of the image for this screen's scale ("splash@2x.png" where the
// desktop doubles its pixels), or empty when the plain image is the one;
// `scale` is the factor the chosen image is drawn at.
std::string scaledImageName(const SplashLibrary& splash, const std::string& jar,
                            const std::string& image, float& scale) {
  scale = 1;
  if (splash.scaledImageName == nullptr || splash.scaledSuffixLength == nullptr ||
      splash.setScaleFactor == nullptr) {
    return {};
  }
  const int suffix = splash.scaledSuffixLength(image.c_str());
  if (suffix <= 0) {
    return {};
  }
  std::vector<char> name(image.size() + static_cast<std::size_t>(suffix) + 1, '\0');
  if (splash.scaledImageName(jar.empty() ? nullptr : jar.c_str(), image.c_str(), &scale,
                             name.data(), name.size()) == 0) {
    scale = 1;
    return {};
  }
  name.back() = '\0';
  return name.data();
}

// True when the VM options make the program headless, as the last
// -Djava.awt.headless does for the java command: it shows no splash then.
bool headless(const ProgramStart& program) {
  const std::string prefix = "-Djava.awt.headless=";
  bool headless = false;
  for (const std::string& option : program.vmOptions) {
    if (option.starts_with(prefix)) {
      headless = platform::equalsIgnoringCase(option.substr(prefix.size()), "true");
    }
  }
  return headless;
}

// Shows an image file, the one for the screen's scale where there is one.
bool showImageFile(const SplashLibrary& splash, const std::string& image) {
  float scale = 1;
  const std::string scaled = scaledImageName(splash, {}, image, scale);
  splash.init();
  if (!scaled.empty()) {
    splash.setScaleFactor(scale);
    if (splash.loadFile(scaled.c_str()) != 0) {
      return true;
    }
    splash.setScaleFactor(1);
  }
  return splash.loadFile(image.c_str()) != 0;
}

// Shows an entry of the main jar, the one for the screen's scale where the
// jar holds one.
bool showJarImage(const SplashLibrary& splash, const std::string& jar, const std::string& image) {
  float scale = 1;
  const std::string scaled = scaledImageName(splash, jar, image, scale);
  std::string picture;
  if (scaled.empty() || !readJarEntry(jar, scaled, picture, platform::kLargestUserFile)) {
    scale = 1;
    if (!readJarEntry(jar, image, picture, platform::kLargestUserFile)) {
      return false;
    }
  }
  splash.init();
  if (splash.setScaleFactor != nullptr) {
    splash.setScaleFactor(scale);
  }
  return splash.loadMemory(picture.data(), static_cast<int>(picture.size())) != 0;
}

// The image the main jar's manifest names in SplashScreen-Image, as the
// java command reads it for -jar; false when there is none.
bool manifestImage(const ProgramStart& program, std::string& image) {
  std::string manifest;
  return !program.mainJar.empty() && readJarManifest(program.mainJar, manifest) &&
         manifestMainAttribute(manifest, "SplashScreen-Image", image) && !image.empty();
}

// The close entry point of the library showing the splash; null while none
// is shown. The failure check asks on the Java thread while a message may
// come from another, so whoever takes it first closes the splash, once.
std::atomic<SplashCloseFunction> shownSplashClose{nullptr};

}  // namespace

void showSplashScreen(const Settings& settings, const ChosenRuntime& runtime,
                      const ProgramStart& program) {
  // A service has no desktop to show it on.
  if (settings.serviceMode) {
    return;
  }
  // A -splash: option wins over the manifest.
  std::string image = program.javaCommand.splashImage;
  std::string jar;
  const bool isHeadless = headless(program);
  if (image.empty()) {
    // A headless program's jar is not even opened for its image.
    if (isHeadless || !manifestImage(program, image)) {
      return;
    }
    jar = program.mainJar;
  }
  const std::string where = jar.empty() ? image : image + " in " + jar;
  if (isHeadless) {
    trace(settings.traceDecisions,
          [&] { return "splash screen: " + where + " not shown, the program is headless"; });
    return;
  }
  SplashLibrary splash;
  if (!loadSplashLibrary(settings, runtime, splash)) {
    return;
  }
  const bool shown = jar.empty() ? showImageFile(splash, image) : showJarImage(splash, jar, image);
  if (shown) {
    shownSplashClose.store(splash.close);
  }
  // The program's SplashScreen reports the image by these names.
  splash.setFileJarName(image.c_str(), jar.empty() ? nullptr : jar.c_str());
  trace(settings.traceDecisions, [&] {
    return "splash screen: " + where + (shown ? " shown" : " cannot be shown, skipped");
  });
}

void closeSplashScreen() {
  // The library closes a splash the program has closed already as a
  // no-op, so the program's own SplashScreen.close() needs no telling.
  const SplashCloseFunction close = shownSplashClose.exchange(nullptr);
  if (close != nullptr) {
    close();
  }
}

}  // namespace launcher
