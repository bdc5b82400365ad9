#include "platform/program_folder.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The whole path of an existing file, links resolved; "" for none.
std::string resolved(const std::string& path) {
  char* whole = realpath(path.c_str(), nullptr);
  if (whole == nullptr) return "";
  std::string result = whole;
  std::free(whole);
  return result;
}

bool is_program(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The system's default path, as the shell uses it when PATH is not set.
std::string default_path() {
  const size_t size = confstr(_CS_PATH, nullptr, 0);
  if (size == 0) return "/bin:/usr/bin";
  std::string path(size, '\0');
  confstr(_CS_PATH, path.data(), size);
  path.resize(size - 1);
  return path;
}

}  // namespace

std::string program_file(const char* argv0, const char* path_list) {
  char own[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", own, sizeof own - 1);
  if (n > 0) return std::string(own, static_cast<size_t>(n));
  return started_program(argv0, path_list);
}

std::string started_program(const char* argv0, const char* path_list) {
  if (argv0 == nullptr || argv0[0] == '\0') return "";
  const std::string started = argv0;
  // A path, as the shell ran it: from the folder the program started in.
  if (started.find('/') != std::string::npos) return is_program(started) ? resolved(started) : "";
  // A bare name, found in the folders of PATH in their order; an empty
  // entry is the folder the program started in.
  const std::string folders = path_list != nullptr ? path_list : default_path();
  size_t from = 0;
  for (;;) {
    const size_t colon = folders.find(':', from);
    const std::string folder = folders.substr(from, colon == std::string::npos ? colon : colon - from);
    const std::string candidate = (folder.empty() ? "." : folder) + "/" + started;
    if (is_program(candidate)) return resolved(candidate);
    if (colon == std::string::npos) return "";
    from = colon + 1;
  }
}

std::string folder_of(const std::string& file) {
  const size_t slash = file.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : file.substr(0, slash);
}

void enter_program_folder(const char* argv0) {
  const std::string file = program_file(argv0, std::getenv("PATH"));
  if (file.empty()) {
    std::fputs("Orvanta: cannot find the program's own folder; it runs from the folder it was started from\n",
               stderr);
    return;
  }
  const std::string folder = folder_of(file);
  if (chdir(folder.c_str()) != 0) std::perror(folder.c_str());
}

bool claim_program_folder() {
  const int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;  // held, fd kept open, until the end
  const bool taken = errno == EWOULDBLOCK;
  close(fd);
  return !taken;
}
