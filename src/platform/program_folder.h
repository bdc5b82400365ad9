// The program's own folder, where it finds its pictures and keeps its
// progress, and the lock that lets one Orvanta at a time run from it.
#pragma once

#include <string>

// The program's own file as the system knows it (/proc/self/exe), or,
// where /proc is not mounted, as it was started (started_program).
std::string program_file(const char* argv0, const char* path_list);

// The program file that argv0 names: a path, absolute or relative to the
// folder the program was started from, or a bare name found through
// path_list (the PATH variable's value; the system's default path when
// null) as the shell found it. Links are resolved. "" when it leads to no
// program.
std::string started_program(const char* argv0, const char* path_list);

// The folder part of a program file: "/opt/orvanta/orvanta" gives
// "/opt/orvanta", "/orvanta" gives "/".
std::string folder_of(const std::string& file);

// Makes the program's folder the working folder. Says on standard error
// when the folder cannot be found or entered: the program then runs from
// the folder it was started from.
void enter_program_folder(const char* argv0);

// One Orvanta per folder, so that two never write the same progress file
// key by key over each other: the first holds a lock on the working folder,
// which the system drops when the process ends, however it ends. False only
// when another process holds it; where no lock can be taken, the program
// runs.
bool claim_program_folder();
