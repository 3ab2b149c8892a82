// The C++ runtime's handler for an exception that nothing caught. Its own
// handler names the exception's type, and for that it links a symbol
// demangler that would be a fifth of the launcher's executable. The launcher
// throws nothing itself; what can end up here is the standard library's
// out-of-memory or length error, whose own text says enough.
#include <cstdio>
#include <cstdlib>
#include <exception>

// The runtime calls the handler by this name; defining it here keeps the
// runtime's own one, and the demangler with it, out of the executable.
namespace __gnu_cxx {  // NOLINT(bugprone-reserved-identifier)

void __verbose_terminate_handler() {  // NOLINT(bugprone-reserved-identifier)
  const char* what = "unknown exception";
  try {
    if (const std::exception_ptr thrown = std::current_exception()) {
      std::rethrow_exception(thrown);
    }
    what = "terminate called without an active exception";
  } catch (const std::exception& exception) {
    what = exception.what();
  } catch (...) {
  }
  (void)std::fputs("terminate called: ", stderr);
  (void)std::fputs(what, stderr);
  (void)std::fputs("\n", stderr);
  std::abort();
}

}  // namespace __gnu_cxx
