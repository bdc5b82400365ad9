// Raw-byte files, file number 1 only. Opening reads the file's bytes once;
// gets read from that record and puts change it in memory; closing writes
// the changed span back with one write. So the file's bytes change only at
// the close, a save cut short leaves the old record whole, the file never
// shrinks, and bytes past the changed span stay as they were.
//
// A missing file is made without a name in its folder and gets its name at
// the close, once all its bytes are written: a first save that fails or is
// cut short leaves no empty or short file behind. Where the file system has
// no unnamed files, a hidden temporary file in the same folder is renamed
// into place instead, and removed when anything fails.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "rt.h"
#include "runtime_internal.h"

namespace {

// Only the first part of a huge file is taken in; the tracker's record is
// a few hundred bytes.
constexpr int64_t kMaxRecordRead = 16ll << 20;

enum class Access { Closed, Failed, ReadWrite, ReadOnly, WriteOnly };

// How a file that did not exist at the open is being made.
enum class NewFile { No, Unnamed, NamedTemp };

struct OpenFile {
  Access access = Access::Closed;
  int fd = -1;
  std::string path;
  NewFile new_file = NewFile::No;
  std::string native;     // where a new file goes at the close
  std::string temp_path;  // the named temporary file of a new one
  std::vector<unsigned char> record;  // the file's bytes as read, then as put
  int64_t position = 0;
  int64_t changed_from = -1;  // the span put since the open: [from, to)
  int64_t changed_to = -1;
};

OpenFile file;
bool use_named_temp = false;

int open_error_number(int err) {
  switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
      return RT_ERR_PERMISSION;
    case ENOENT:
    case ENOTDIR:
      return RT_ERR_PATH_NOT_FOUND;
    case ENOSPC:
    case EDQUOT:
      return RT_ERR_DISK_FULL;
    case EIO:
      return RT_ERR_DEVICE_IO;
    default:
      return RT_ERR_PATH_ACCESS;
  }
}

int write_error_number(int err) {
  return (err == ENOSPC || err == EDQUOT) ? RT_ERR_DISK_FULL : RT_ERR_DEVICE_IO;
}

std::string describe(const std::string& path, int err) {
  return path + ": " + std::strerror(err);
}

// Tries one way of opening; a folder or other non-regular file is refused.
int try_open(const std::string& path, int flags, int& err) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) {
    err = errno;
    return -1;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    err = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    return -1;
  }
  return fd;
}

// Reads the file's bytes into the record; false with errno on a failure.
bool read_record(int fd, std::vector<unsigned char>& record, int& err) {
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    err = errno;
    return false;
  }
  const int64_t want = std::min<int64_t>(info.st_size, kMaxRecordRead);
  record.assign(static_cast<size_t>(std::max<int64_t>(want, 0)), 0);
  int64_t got = 0;
  while (got < want) {
    const ssize_t n = ::pread(fd, record.data() + got, static_cast<size_t>(want - got), got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      err = errno;
      record.resize(static_cast<size_t>(got));
      return false;
    }
    if (n == 0) break;  // shorter than it was a moment ago
    got += n;
  }
  record.resize(static_cast<size_t>(got));
  return true;
}

// The file number and the state of file 1 for a get or put; reports and
// gives false when the operation cannot go on.
bool usable(int file_number, Access refused) {
  if (file_number != 1) {
    rt_error(RT_ERR_BAD_FILE, "file number " + std::to_string(file_number));
    return false;
  }
  if (file.access == Access::Closed || file.access == Access::Failed) {
    rt_error(RT_ERR_BAD_FILE, file.access == Access::Failed ? file.path : "file 1 is not open");
    return false;
  }
  if (file.access == refused) {
    rt_error(RT_ERR_PATH_ACCESS, file.path + (refused == Access::ReadOnly
                                                  ? ": opened for reading only"
                                                  : ": opened for writing only"));
    return false;
  }
  return true;
}

bool get_bytes(int file_number, unsigned char* out, int size) {
  if (!usable(file_number, Access::WriteOnly)) return false;
  for (int i = 0; i < size; ++i) {
    const int64_t at = file.position + i;
    out[i] = at < static_cast<int64_t>(file.record.size()) ? file.record[static_cast<size_t>(at)] : 0;
  }
  file.position += size;
  return true;
}

void put_bytes(int file_number, const unsigned char* in, int size) {
  if (!usable(file_number, Access::ReadOnly)) return;
  const int64_t end = file.position + size;
  if (end > static_cast<int64_t>(file.record.size())) file.record.resize(static_cast<size_t>(end), 0);
  std::memcpy(file.record.data() + file.position, in, static_cast<size_t>(size));
  file.changed_from = file.changed_from < 0 ? file.position : std::min(file.changed_from, file.position);
  file.changed_to = std::max(file.changed_to, end);
  file.position = end;
}

// Writes size bytes at offset at; false, with errno's value in err, on a failure.
bool write_at(int fd, const unsigned char* data, int64_t size, int64_t at, int& err) {
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, data, static_cast<size_t>(size), at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      err = n < 0 ? errno : ENOSPC;
      return false;
    }
    data += n;
    at += n;
    size -= n;
  }
  return true;
}

// The folder a path's file lies in, and its name there.
std::string folder_of(const std::string& native) {
  const size_t slash = native.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : native.substr(0, slash);
}
std::string name_of(const std::string& native) {
  const size_t slash = native.rfind('/');
  return slash == std::string::npos ? native : native.substr(slash + 1);
}

// Opens the contents of a missing file: unnamed in its folder, or where the
// file system cannot do that, under a hidden name of its own there. -1 with
// the error number when the folder refuses.
int create_new(const std::string& native, int& err) {
  const std::string folder = folder_of(native);
  const std::string name = name_of(native);
  if (name.empty()) {
    err = ENOENT;
    return -1;
  }
  if (!use_named_temp) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd >= 0) {
      file.new_file = NewFile::Unnamed;
      return fd;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      err = errno;
      return -1;
    }
  }
  // O_EXCL with a name of our own rather than mkstemp, so the file gets
  // the mode that any other new file would.
  static unsigned serial = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temp = folder + "/." + name + "." + std::to_string(getpid()) + "." +
                             std::to_string(serial++);
    const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      file.new_file = NewFile::NamedTemp;
      file.temp_path = temp;
      return fd;
    }
    if (errno != EEXIST) break;
  }
  err = errno;
  return -1;
}

// A new file: writes the whole record, gives it its name and closes it; on
// any failure no file is left. 0 or the number of the error to report.
int finish_new(std::string& detail) {
  int number = 0, err = 0;
  if (!write_at(file.fd, file.record.data(), static_cast<int64_t>(file.record.size()), 0, err)) {
    number = write_error_number(err);
  } else if (file.new_file == NewFile::Unnamed) {
    const std::string self = "/proc/self/fd/" + std::to_string(file.fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, file.native.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      err = errno;
      number = open_error_number(err);
    }
  }
  if (::close(file.fd) != 0 && number == 0 && errno != EINTR) {
    err = errno;
    number = write_error_number(err);
  }
  // The named temporary file is renamed only once it is closed whole.
  if (file.new_file == NewFile::NamedTemp) {
    if (number == 0 && ::rename(file.temp_path.c_str(), file.native.c_str()) != 0) {
      err = errno;
      number = open_error_number(err);
    }
    if (number != 0) ::unlink(file.temp_path.c_str());
  }
  if (number != 0 && err == EEXIST)
    detail = file.path + ": a file of this name appeared meanwhile and was kept; nothing was written";
  else if (number != 0)
    detail = describe(file.path, err);
  file = OpenFile{};
  return number;
}

// An existing file: writes the changed span in place and closes it; 0 or
// the number of the error to report.
int finish(std::string& detail) {
  if (file.new_file != NewFile::No) return finish_new(detail);
  int number = 0, err = 0;
  if (file.changed_from >= 0 && file.changed_to > file.changed_from &&
      !write_at(file.fd, file.record.data() + file.changed_from, file.changed_to - file.changed_from,
                file.changed_from, err)) {
    number = write_error_number(err);
    detail = describe(file.path, err);
  }
  if (::close(file.fd) != 0 && number == 0 && errno != EINTR) {
    number = write_error_number(errno);
    detail = describe(file.path, errno);
  }
  file = OpenFile{};
  return number;
}

template <typename T>
void get_value(int file_number, T& value) {
  unsigned char bytes[sizeof(T)] = {};
  if (!get_bytes(file_number, bytes, sizeof(T))) return;  // reported; the variable keeps its value
  using U = std::conditional_t<sizeof(T) == 1, uint8_t, std::conditional_t<sizeof(T) == 2, uint16_t, uint32_t>>;
  U bits = 0;
  for (size_t i = 0; i < sizeof(T); ++i) bits = static_cast<U>(bits | (U{bytes[i]} << (8 * i)));
  std::memcpy(&value, &bits, sizeof(T));
}

template <typename T>
void put_value(int file_number, T value) {
  using U = std::conditional_t<sizeof(T) == 1, uint8_t, std::conditional_t<sizeof(T) == 2, uint16_t, uint32_t>>;
  U bits;
  std::memcpy(&bits, &value, sizeof(T));
  unsigned char bytes[sizeof(T)];
  for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
  put_bytes(file_number, bytes, sizeof(T));
}

}  // namespace

void rt_reset_files() {
  if (file.fd >= 0) ::close(file.fd);
  if (!file.temp_path.empty()) ::unlink(file.temp_path.c_str());
  file = OpenFile{};
}

void rt_files_use_named_temp(bool on) { use_named_temp = on; }

int rt_file_exists(const std::string& path) {
  struct stat info {};
  if (path.empty() || stat(rt_native_path(path).c_str(), &info) != 0) return 0;
  return S_ISDIR(info.st_mode) ? 0 : -1;
}

void rt_open_file(const std::string& path, int file_number) {
  if (file_number != 1) {
    rt_error(RT_ERR_BAD_FILE, "file number " + std::to_string(file_number));
    return;
  }
  // A file still open is closed first, writing what was put.
  if (file.access != Access::Closed) rt_close_file(1);

  const std::string native = rt_native_path(path);
  file = OpenFile{};
  file.path = path;
  int first_err = 0, err = 0;
  Access access = Access::ReadWrite;
  int fd = try_open(native, O_RDWR, first_err);
  if (fd < 0 && first_err == ENOENT) {
    fd = create_new(native, first_err);
    file.native = native;
  } else if (fd < 0) {
    access = Access::ReadOnly;
    fd = try_open(native, O_RDONLY, err);
    if (fd < 0) {
      access = Access::WriteOnly;
      fd = try_open(native, O_WRONLY, err);
    }
  }
  if (fd < 0) {
    file.access = Access::Failed;
    rt_error(open_error_number(first_err), describe(path, first_err));
    return;
  }
  file.access = access;
  file.fd = fd;
  if (access != Access::WriteOnly && file.new_file == NewFile::No && !read_record(fd, file.record, err))
    rt_error(RT_ERR_DEVICE_IO, describe(path, err));
}

void rt_get_record(int file_number, int8_t& value) { get_value(file_number, value); }
void rt_get_record(int file_number, int16_t& value) { get_value(file_number, value); }
void rt_get_record(int file_number, float& value) { get_value(file_number, value); }
void rt_put_record(int file_number, int8_t value) { put_value(file_number, value); }
void rt_put_record(int file_number, int16_t value) { put_value(file_number, value); }
void rt_put_record(int file_number, float value) { put_value(file_number, value); }

void rt_close_file(int file_number) {
  if (file_number != 1) {
    rt_error(RT_ERR_BAD_FILE, "file number " + std::to_string(file_number));
    return;
  }
  // A failed open was reported already; there is nothing to close.
  if (file.access == Access::Failed) {
    file = OpenFile{};
    return;
  }
  if (file.access == Access::Closed) {
    rt_error(RT_ERR_BAD_FILE, "file 1 is not open");
    return;
  }
  std::string detail;
  const int number = finish(detail);
  if (number != 0) rt_error(number, detail);
}
