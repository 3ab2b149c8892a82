/*
 * Turns UTF-8 arguments into paths and reads a file whole into memory after checking, in order,
 * that it exists, is a regular file and is within a size limit. A separate check refuses files
 * whose owner may not write them. Each failure leaves a short reason in `error`, which the caller
 * prints after the file's name.
 */
#include "files.h"

#include <fstream>
#include <system_error>

namespace brand {

std::filesystem::path pathFromUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

bool readWholeFile(const std::filesystem::path& path, std::string_view kind, std::size_t limit,
                   Bytes& bytes, std::string& error) {
  std::error_code failure;
  const std::filesystem::file_status status = std::filesystem::status(path, failure);
  // A missing file also sets `failure`, so not_found is tested first to give the plainer message.
  if (status.type() == std::filesystem::file_type::not_found) {
    error = "no such file";
    return false;
  }
  if (failure) {
    error = "cannot be read: " + failure.message();
    return false;
  }
  if (status.type() != std::filesystem::file_type::regular) {
    error = "not a file";
    return false;
  }
  const std::uintmax_t size = std::filesystem::file_size(path, failure);
  if (failure) {
    error = "cannot be read: " + failure.message();
    return false;
  }
  if (size > limit) {
    error = "too large for " + std::string(kind) + ": " + std::to_string(size) +
            " bytes (at most " + std::to_string(limit >> 20) + " MB)";
    return false;
  }
  std::ifstream stream(path, std::ios::binary);
  bytes.resize(static_cast<std::size_t>(size));
  // A read that falls short fails the stream, and a byte left after `size` means the file grew
  // after its size was taken. Either way false is returned, with `bytes` possibly half filled.
  if (!stream ||
      !stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)) ||
      stream.peek() != std::ifstream::traits_type::eof()) {
    error = "cannot be read, or changed while it was read";
    return false;
  }
  return true;
}

bool checkWritable(const std::filesystem::path& path, std::string& error) {
  std::error_code failure;
  const std::filesystem::perms permissions = std::filesystem::status(path, failure).permissions();
  if (failure) {
    error = "cannot be examined: " + failure.message();
    return false;
  }
  if ((permissions & std::filesystem::perms::owner_write) == std::filesystem::perms::none) {
    error = "read-only: make it writable to brand it";
    return false;
  }
  return true;
}

}  // namespace brand
