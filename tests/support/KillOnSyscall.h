// Ends the calling process (SIGSYS) at the first of the given system calls,
// through a seccomp filter: a test's child process uses it to be killed at an
// exact point of a file operation. The filter cannot be removed again.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <vector>

#if defined(__x86_64__)
inline constexpr unsigned kSeccompArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
inline constexpr unsigned kSeccompArch = AUDIT_ARCH_AARCH64;
#else
inline constexpr unsigned kSeccompArch = 0;
#endif

// False when the filter could not be installed.
inline bool killOnSyscalls(std::initializer_list<long> calls)
{
    if (kSeccompArch == 0)
        return false;
    std::vector<sock_filter> prog;
    prog.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)));
    prog.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kSeccompArch, 1, 0));
    prog.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    prog.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
    for (long call : calls) {
        prog.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(call), 0, 1));
        prog.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    }
    prog.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    sock_fprog fprog{static_cast<unsigned short>(prog.size()), prog.data()};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &fprog) == 0;
}

// Killed where a file is flushed to disk.
inline bool killAtFlush()
{
    return killOnSyscalls({SYS_fsync, SYS_fdatasync, SYS_sync_file_range});
}

// Killed where a file is renamed.
inline bool killAtRename()
{
#ifdef SYS_rename
    return killOnSyscalls({SYS_rename, SYS_renameat, SYS_renameat2});
#else
    return killOnSyscalls({SYS_renameat, SYS_renameat2});
#endif
}
