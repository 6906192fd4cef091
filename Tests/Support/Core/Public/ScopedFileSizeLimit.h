#pragma once

#include <csignal>
#include <sys/resource.h>

/**
 * A disk that fills up, for the scope's length: no file of this process grows past Bytes, and a write that would goes
 * short and then fails (EFBIG) as it would on a full disk, instead of raising SIGXFSZ. Pipes and sockets are not
 * limited, so the test's output still flows.
 */
class FScopedFileSizeLimit
{
public:
	explicit FScopedFileSizeLimit(rlim_t Bytes)
	{
		OldHandler = std::signal(SIGXFSZ, SIG_IGN);
		getrlimit(RLIMIT_FSIZE, &OldLimit);
		rlimit Limit = OldLimit;
		Limit.rlim_cur = Bytes;
		setrlimit(RLIMIT_FSIZE, &Limit);
	}

	~FScopedFileSizeLimit()
	{
		setrlimit(RLIMIT_FSIZE, &OldLimit);
		std::signal(SIGXFSZ, OldHandler);
	}

	FScopedFileSizeLimit(const FScopedFileSizeLimit&) = delete;
	FScopedFileSizeLimit& operator=(const FScopedFileSizeLimit&) = delete;

private:
	rlimit OldLimit {};
	void (*OldHandler)(int) = nullptr;
};
