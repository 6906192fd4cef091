#include "LeftBehindCheck.h"
#include "Async/TaskGraphInterfaces.h"
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/wait.h>

namespace
{
	const FName TaskGraphCategory(TEXT("LogTaskGraph"));

	/**
	 * Inodes of the machine's sockets that wait for peers: TCP sockets listening, and bound UDP sockets. A connection
	 * whose peer went away may be kept by a library until the process ends; a socket serving a port must not be.
	 */
	std::set<std::string> ServingSocketInodes()
	{
		std::set<std::string> Inodes;
		for (const char* Table : {"/proc/net/tcp", "/proc/net/tcp6", "/proc/net/udp", "/proc/net/udp6"})
		{
			const bool bTcp = std::string(Table).find("tcp") != std::string::npos;
			std::ifstream Stream(Table);
			std::string Line;
			std::getline(Stream, Line);
			while (std::getline(Stream, Line))
			{
				// sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid timeout inode
				std::istringstream Fields(Line);
				std::string Slot, Local, Remote, State, Queues, Timer, Retransmits, Uid, Timeout, Inode;
				Fields >> Slot >> Local >> Remote >> State >> Queues >> Timer >> Retransmits >> Uid >> Timeout >> Inode;
				if (!bTcp || State == "0A")
				{
					Inodes.insert(Inode);
				}
			}
		}
		return Inodes;
	}

	/** This process's sockets that serve a port (see ServingSocketInodes), as "socket:[inode]". */
	std::set<std::string> OpenServingSockets()
	{
		const std::set<std::string> Serving = ServingSocketInodes();
		std::set<std::string> Found;
		std::error_code Error;
		for (const std::filesystem::directory_entry& Entry : std::filesystem::directory_iterator("/proc/self/fd", Error))
		{
			std::error_code LinkError;
			const std::string Target = std::filesystem::read_symlink(Entry.path(), LinkError).string();
			if (!LinkError && Target.rfind("socket:[", 0) == 0 && Serving.count(Target.substr(8, Target.size() - 9)) > 0)
			{
				Found.insert(Target);
			}
		}
		return Found;
	}

	/** Reaps children that ended unwaited for; true when one is still running. */
	bool HasRunningChildProcess()
	{
		int Status = 0;
		pid_t Pid;
		while ((Pid = waitpid(-1, &Status, WNOHANG)) > 0)
		{
		}
		return Pid == 0;
	}
}

FLeftBehindCheck::FLeftBehindCheck(std::string InTempRoot)
	: TempRoot(MoveTemp(InTempRoot))
{
	GLog->AddOutputDevice(this);
}

FLeftBehindCheck::~FLeftBehindCheck()
{
	GLog->RemoveOutputDevice(this);
}

void FLeftBehindCheck::Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category)
{
	if (Category == TaskGraphCategory && (Verbosity & ELogVerbosity::VerbosityMask) == ELogVerbosity::Error)
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		TaskGraphErrors.push_back(TCHAR_TO_UTF8(V));
	}
}

std::vector<std::string> FLeftBehindCheck::TakeTaskGraphErrors()
{
	std::lock_guard<std::mutex> Lock(Mutex);
	std::vector<std::string> Taken;
	Taken.swap(TaskGraphErrors);
	return Taken;
}

void FLeftBehindCheck::OnTestStart(const ::testing::TestInfo& Test)
{
	TakeTaskGraphErrors();
	SocketsAtStart = OpenServingSockets();
}

void FLeftBehindCheck::OnTestEnd(const ::testing::TestInfo& Test)
{
	// Runs before the result is printed (GoogleTest calls the listeners' OnTestEnd last added first), so a failure
	// added here counts for this test.
	for (const std::string& Problem : Check())
	{
		ADD_FAILURE() << "Left behind by this test: " << Problem;
	}
	for (const std::string& Socket : OpenServingSockets())
	{
		if (SocketsAtStart.count(Socket) == 0)
		{
			ADD_FAILURE() << "Left behind by this test: a socket still listening or bound (" << Socket << ")";
		}
	}
}

std::vector<std::string> FLeftBehindCheck::CheckAtExit()
{
	return Check();
}

std::vector<std::string> FLeftBehindCheck::Check()
{
	// Waits for the background work the test started; what does not end in time is logged as an error.
	FTaskGraphInterface::Shutdown();
	std::vector<std::string> Problems = TakeTaskGraphErrors();

	std::error_code Error;
	for (const std::filesystem::directory_entry& Entry : std::filesystem::directory_iterator(TempRoot, Error))
	{
		Problems.push_back("temporary " + std::string(Entry.is_directory() ? "folder " : "file ") + Entry.path().string());
		std::error_code Ignored;
		std::filesystem::remove_all(Entry.path(), Ignored);
	}

	if (HasRunningChildProcess())
	{
		Problems.push_back("a child process that is still running");
	}
	return Problems;
}
