// Raw-byte files, file number 1 only. Opening reads the file's bytes once;
// gets read from that record and puts change it in memory; closing writes
// the changed span back with one write. So the file's bytes change only at
// the close, a save cut short leaves the old record whole, the file never
// shrinks, and bytes past the changed span stay as they were.
//
// A missing file is written whole into a hidden temporary file beside where
// it goes, ".tracker.dat.<pid>.<n>" (a very long name cut short), and gets
// its name only at the close, without replacing anything: renameat2 with
// RENAME_NOREPLACE, or where the file system refuses that flag (NFS, for
// one), a hard link to the name and the removal of the temporary one. So a
// new file appears whole or not at all, a file that another program made
// meanwhile is kept, and nothing of /proc or of unnamed files is needed. On
// any failure the temporary file is removed. While it is written it holds a
// lock; the ones that a killed process left behind hold none, and are
// removed at the first open of the next run (see mark_written).
//
// A symbolic link in the file's place is followed as the open follows it:
// an existing target is written in place, a missing one is made in its own
// folder, and the link stays a link. Reports name both the link and where
// it leads.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "rt.h"
#include "runtime_internal.h"

namespace {

// Only the first part of a huge file is taken in; the tracker's record is
// a few hundred bytes.
constexpr int64_t kMaxRecordRead = 16ll << 20;

// Links followed one after another before giving up, as the kernel does.
constexpr int kMaxLinks = 40;

enum class Access { Closed, Failed, ReadWrite, ReadOnly, WriteOnly };

struct OpenFile {
  Access access = Access::Closed;
  int fd = -1;
  std::string path;       // as given
  std::string shown;      // for reports, once looked up: see shown()
  std::string target;     // where a new file goes at the close; empty for an existing one
  std::string temp_path;  // the temporary file of a new one
  int lock_fd = -1;       // holds the temporary file's lock until it has its name
  std::vector<unsigned char> record;  // the file's bytes as read, then as put
  int64_t position = 0;
  int64_t changed_from = -1;  // the span put since the open: [from, to)
  int64_t changed_to = -1;
};

OpenFile file;
bool swept = false;             // the strays of the run's folder are gone
bool refuse_noreplace = false;  // RENAME_NOREPLACE fails with EINVAL, as on FUSE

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

// The detail of a report: what failed and why, the why left out where it
// would only repeat the error's own text ("Permission denied").
std::string describe(const std::string& shown, int number, int err) {
  if (err == ELOOP) return shown + ": its links go round in a loop, or are too many to follow";
  const std::string why = std::strerror(err);
  const std::string text = rt_error_text(number);
  const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
  const bool same = std::equal(why.begin(), why.end(), text.begin(), text.end(),
                               [&lower](char a, char b) { return lower(a) == lower(b); });
  return same ? shown : shown + ": " + why;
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

const std::string& shown();

// The file number and the state of file 1 for a get or put; reports and
// gives false when the operation cannot go on.
bool usable(int file_number, Access refused) {
  if (file_number != 1) {
    rt_error(RT_ERR_BAD_FILE, "file number " + std::to_string(file_number));
    return false;
  }
  if (file.access == Access::Closed || file.access == Access::Failed) {
    rt_error(RT_ERR_BAD_FILE, file.access == Access::Failed ? shown() : "file 1 is not open");
    return false;
  }
  if (file.access == refused) {
    rt_error(RT_ERR_PATH_ACCESS, shown() + (refused == Access::ReadOnly ? ": opened for reading only"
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

// A path's folder as a prefix to put before a name in it ("" or "dir/"),
// and its last part.
std::string folder_part(const std::string& native) {
  const size_t slash = native.rfind('/');
  return slash == std::string::npos ? "" : native.substr(0, slash + 1);
}
std::string name_of(const std::string& native) {
  const size_t slash = native.rfind('/');
  return slash == std::string::npos ? native : native.substr(slash + 1);
}

// Follows the links of a path's last part to where they lead, a relative
// link from its own folder: the path itself when it is no link, the missing
// end of a chain that leads nowhere yet. False, with err, for a chain that
// does not end.
bool follow_links(const std::string& native, std::string& target, int& err) {
  target = native;
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
    char to[PATH_MAX];
    const ssize_t n = ::readlink(target.c_str(), to, sizeof to);
    if (n < 0) return true;  // gone meanwhile: the open that follows says what is there
    if (n == static_cast<ssize_t>(sizeof to)) {
      err = ENAMETOOLONG;
      return false;
    }
    const std::string next(to, static_cast<size_t>(n));
    target = next[0] == '/' ? next : folder_part(target) + next;
  }
  err = ELOOP;
  return false;
}

// How reports name the open file: as given, and where its links lead when
// it is reached through one ("tracker.dat -> /x/y/tracker.dat"), so that
// the person can tell which file is meant. Looked up at the first report,
// so that no save pays for the look.
const std::string& shown() {
  if (file.shown.empty()) {
    const std::string native = rt_native_path(file.path);
    std::string target;
    int err = 0;
    const bool linked = follow_links(native, target, err) && target != native;
    file.shown = linked ? file.path + " -> " + target : file.path;
  }
  return file.shown;
}

// The start of the hidden temporary files' names for a file called name,
// ".<name>.": whole, or for a name so long that ".<name>.<pid>.<n>" would
// pass the system's limit on a name (NAME_MAX), cut to leave room for the
// longest process and serial numbers. The cut falls before a character of
// more than one byte (UTF-8), not inside it, for file systems that take
// only whole characters in names.
std::string temp_prefix(const std::string& name) {
  constexpr size_t kDigits = std::numeric_limits<uint32_t>::digits10 + 1;  // of either number at most
  constexpr size_t kRoom = NAME_MAX - 2 * kDigits - 3;                      // and three dots
  size_t keep = std::min(name.size(), kRoom);
  if (keep < name.size())
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
  std::string prefix;
  prefix.reserve(keep + 2);
  prefix += '.';
  prefix.append(name, 0, keep);
  prefix += '.';
  return prefix;
}

// Whether a name is one of our temporary files' names, prefix then
// "<pid>.<n>".
bool is_temp_name(const char* entry, const std::string& prefix) {
  const std::string_view text(entry);
  if (!text.starts_with(prefix)) return false;
  const char* at = text.data() + prefix.size();
  const char* end = text.data() + text.size();
  pid_t pid = 0;
  unsigned serial = 0;
  auto [after_pid, pid_error] = std::from_chars(at, end, pid);
  if (pid_error != std::errc() || after_pid == at || pid <= 0) return false;
  if (after_pid == end || *after_pid != '.') return false;
  at = after_pid + 1;
  auto [after_serial, serial_error] = std::from_chars(at, end, serial);
  return serial_error == std::errc() && after_serial != at && after_serial == end;
}

// A temporary file being written is told from a stray by a lock: a write
// lock on the whole file, taken right after the O_EXCL create and held
// until the file has its name (or is removed). A process killed on the way
// holds nothing, whatever became of the process number in the name, which
// may be in use again after a restart; and a process of another PID
// namespace, or of another machine that shares the folder, holds its lock
// where its number tells nothing.
//
// An open-file-description lock (F_OFD_SETLK) rather than flock or a POSIX
// lock: it belongs to the open file, not to the process, so a duplicate of
// the descriptor keeps it through the close of the written one before the
// naming (a close that writes back and reports, so that a failed write-back
// never gets the name). A POSIX lock goes with any close of the file by the
// process, and on NFS flock is one.
//
// The sweep takes its lock in passing, so it may get a file in the moment
// between its create and this lock, and then removes it: false when the
// lock is refused, or when once it is held the name no longer leads to the
// file (compared by the name rather than by the link count: on NFS a file
// that the sweep removes while it holds it open is only renamed until the
// sweep lets go). The maker then makes another. Where the file system keeps
// no locks the file goes on unmarked, and a sweep leaves it alone.
bool mark_written(int fd, const std::string& temp) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;  // from 0, length 0: the whole file
  if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) return errno != EAGAIN && errno != EACCES;
  struct stat held {}, named {};
  return ::fstat(fd, &held) == 0 && ::stat(temp.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Removes the temporary files that a process killed before its close left
// in the target's folder: those whose lock (mark_written) it gets, tried
// without waiting and held while the file is removed, so that a maker
// whose lock comes later finds its file gone. Only regular files of our
// names are opened (a FIFO would block, a device might act), and nothing
// else is touched.
void remove_strays(const std::string& target) {
  const std::string folder = folder_part(target);
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return;  // the open that follows reports what is wrong
  const std::string prefix = temp_prefix(name_of(target));
  while (const dirent* entry = ::readdir(dir)) {
    struct stat info {};
    if (!is_temp_name(entry->d_name, prefix) ||
        ::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
      continue;
    const int fd = ::openat(::dirfd(dir), entry->d_name,
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct flock probe {};
    probe.l_type = F_RDLCK;
    probe.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &probe) == 0) ::unlinkat(::dirfd(dir), entry->d_name, 0);
    ::close(fd);
  }
  ::closedir(dir);
}

// Makes the hidden temporary file of a new file in the target's folder,
// marked as written, with lock_fd holding the mark: -1 with the error
// number when the folder refuses. O_EXCL with a name of our own rather than
// mkstemp, so the file gets the mode of any other new file.
int create_temp(const std::string& target, std::string& temp, int& lock_fd, int& err) {
  const std::string name = name_of(target);
  if (name.empty()) {
    err = EISDIR;
    return -1;
  }
  static unsigned serial = 0;
  const std::string stem = folder_part(target) + temp_prefix(name) + std::to_string(::getpid()) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = stem + std::to_string(serial++);
    const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
    if (fd < 0) continue;
    if (!mark_written(fd, temp)) {
      ::close(fd);  // a sweep has it or had it, and removes it
      continue;
    }
    lock_fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (lock_fd >= 0) return fd;
    err = errno;
    ::unlink(temp.c_str());
    ::close(fd);
    temp.clear();
    return -1;
  }
  err = errno;
  temp.clear();
  return -1;
}

// renameat2 with RENAME_NOREPLACE, or under rt_files_refuse_rename_noreplace
// the EINVAL of a file system that refuses the flag, without the call.
int rename_noreplace(const std::string& from, const std::string& to) {
  if (refuse_noreplace) {
    errno = EINVAL;
    return -1;
  }
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
}

// Gives the closed temporary file the target's name, never replacing a file
// of that name (EEXIST then): 0 or the error number.
int publish(const std::string& temp, const std::string& target) {
  if (rename_noreplace(temp, target) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
  if (::link(temp.c_str(), target.c_str()) != 0) {
    // Over NFS a link whose reply was lost is retried and fails although it
    // was made; the temporary file's link count tells.
    const int err = errno;
    struct stat info {};
    if (::stat(temp.c_str(), &info) != 0 || info.st_nlink < 2) return err;
  }
  ::unlink(temp.c_str());  // one left by a failure here goes at the next run's first open
  return 0;
}

// A new file: writes the whole record into the temporary file, closes it
// and gives it its name; on any failure no file is left. 0 or the number of
// the error to report.
int finish_new(std::string& detail) {
  int number = 0, err = 0;
  if (!write_at(file.fd, file.record.data(), static_cast<int64_t>(file.record.size()), 0, err))
    number = write_error_number(err);
  if (::close(file.fd) != 0 && number == 0 && errno != EINTR) {
    err = errno;
    number = write_error_number(err);
  }
  if (number == 0 && (err = publish(file.temp_path, file.target)) != 0) {
    number = open_error_number(err);
    if (err == EEXIST)
      detail = shown() + ": a file of this name appeared meanwhile and was kept; nothing was written";
    else if (err == ENOENT)  // it lies in the name's folder: it went, or the folder with it
      detail = shown() + ": its hidden file " + file.temp_path +
               " vanished before it got this name; nothing was written";
  }
  if (number != 0) ::unlink(file.temp_path.c_str());
  ::close(file.lock_fd);  // named or removed: the mark has done its work
  if (number != 0 && detail.empty()) detail = describe(shown(), number, err);
  file = OpenFile{};
  return number;
}

// An existing file: writes the changed span in place and closes it; 0 or
// the number of the error to report.
int finish(std::string& detail) {
  if (!file.target.empty()) return finish_new(detail);
  int number = 0, err = 0;
  if (file.changed_from >= 0 && file.changed_to > file.changed_from &&
      !write_at(file.fd, file.record.data() + file.changed_from, file.changed_to - file.changed_from,
                file.changed_from, err)) {
    number = write_error_number(err);
    detail = describe(shown(), number, err);
  }
  if (::close(file.fd) != 0 && number == 0 && errno != EINTR) {
    err = errno;
    number = write_error_number(err);
    detail = describe(shown(), number, err);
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
  if (file.lock_fd >= 0) ::close(file.lock_fd);
  file = OpenFile{};
  swept = false;
}

void rt_files_refuse_rename_noreplace(bool on) { refuse_noreplace = on; }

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
  std::string target;
  // Once a run, before anything of its own is made: a start after a kill
  // finds its folder clean, and no later save pays for the look.
  if (!swept) {
    swept = true;
    if (follow_links(native, target, err)) remove_strays(target);
  }
  Access access = Access::ReadWrite;
  int fd = try_open(native, O_RDWR, first_err);
  if (fd < 0 && first_err == ENOENT) {
    // Missing, or a link to a missing file: made where the links lead.
    if (follow_links(native, target, first_err)) {
      file.shown = target != native ? path + " -> " + target : path;
      fd = create_temp(target, file.temp_path, file.lock_fd, first_err);
      if (fd >= 0) file.target = target;
    }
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
    const int number = open_error_number(first_err);
    const bool no_folder = first_err == ENOENT || first_err == ENOTDIR;
    rt_error(number, no_folder && shown() != path ? shown() + ": its folder does not exist"
                                                  : describe(shown(), number, first_err));
    return;
  }
  file.access = access;
  file.fd = fd;
  if (access != Access::WriteOnly && file.target.empty() && !read_record(fd, file.record, err))
    rt_error(RT_ERR_DEVICE_IO, describe(shown(), RT_ERR_DEVICE_IO, err));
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
