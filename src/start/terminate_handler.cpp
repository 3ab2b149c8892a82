// How the C++ library's own failures end the launcher. The launcher throws
// nothing itself; what can end up here is the library's out-of-memory or
// length error, whose own text says enough.
//
// The library's versions of these functions cost more than the launcher's
// own code: its terminate handler names the exception's type with a symbol
// demangler, and the functions that throw its error types bring the
// exception classes along with a second string implementation. Defining
// them here keeps those objects out of the executable; the text printed and
// the way the process ends stay the same.
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

[[noreturn]] void endWith(const char* what) {
  (void)std::fputs("terminate called: ", stderr);
  (void)std::fputs(what, stderr);
  (void)std::fputs("\n", stderr);
  std::abort();
}

}  // namespace

// The runtime calls the handler by this name.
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
  endWith(what);
}

}  // namespace __gnu_cxx

// The library's templates call these by name when a size or an index is out
// of range or memory runs out. All of them are defined, so that the
// library's object holding them is never linked in.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl58-cpp)
namespace std {

void __throw_bad_exception() { endWith("std::bad_exception"); }
void __throw_bad_alloc() { endWith("std::bad_alloc"); }
void __throw_bad_array_new_length() { endWith("std::bad_array_new_length"); }
void __throw_bad_cast() { endWith("std::bad_cast"); }
void __throw_bad_typeid() { endWith("std::bad_typeid"); }
void __throw_logic_error(const char* what) { endWith(what); }
void __throw_domain_error(const char* what) { endWith(what); }
void __throw_invalid_argument(const char* what) { endWith(what); }
void __throw_length_error(const char* what) { endWith(what); }
void __throw_out_of_range(const char* what) { endWith(what); }
void __throw_out_of_range_fmt(const char* what, ...) { endWith(what); }
void __throw_runtime_error(const char* what) { endWith(what); }
void __throw_range_error(const char* what) { endWith(what); }
void __throw_overflow_error(const char* what) { endWith(what); }
void __throw_underflow_error(const char* what) { endWith(what); }

}  // namespace std
// NOLINTEND(bugprone-reserved-identifier,cert-dcl58-cpp)
