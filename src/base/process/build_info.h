#pragma once
// What the program was built for and with, as texts fixed at build time: the processor
// architecture in the form User-Agent texts use ("amd64" on x86-64) and the compiler with its
// version ("gcc-12.2.0"). Macros, so that they join other literals at compile time.

#define ORBITRA_BUILD_STRINGIFY2(x) #x
#define ORBITRA_BUILD_STRINGIFY(x) ORBITRA_BUILD_STRINGIFY2(x)

#if defined(__clang__)
#define ORBITRA_BUILD_COMPILER                                                   \
  "clang-" ORBITRA_BUILD_STRINGIFY(__clang_major__) "." ORBITRA_BUILD_STRINGIFY( \
      __clang_minor__) "." ORBITRA_BUILD_STRINGIFY(__clang_patchlevel__)
#elif defined(__GNUC__)
#define ORBITRA_BUILD_COMPILER                                          \
  "gcc-" ORBITRA_BUILD_STRINGIFY(__GNUC__) "." ORBITRA_BUILD_STRINGIFY( \
      __GNUC_MINOR__) "." ORBITRA_BUILD_STRINGIFY(__GNUC_PATCHLEVEL__)
#else
#define ORBITRA_BUILD_COMPILER "unknown"
#endif

#if defined(__x86_64__)
#define ORBITRA_BUILD_ARCH "amd64"
#elif defined(__aarch64__)
#define ORBITRA_BUILD_ARCH "arm64"
#else
#define ORBITRA_BUILD_ARCH "unknown"
#endif
