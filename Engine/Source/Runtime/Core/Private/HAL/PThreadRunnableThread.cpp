/*
 * Runs an FRunnable on its own POSIX thread. FRunnableThread::Create allocates the thread object
 * and calls Start, which spawns a thread into ThreadEntry and Main and then blocks until the
 * runnable's Init has run. Main runs Init, then Run and Exit if Init succeeded, on the new thread.
 * WaitForCompletion joins the thread at most once under JoinMutex, and the destructor stops and
 * joins a started thread. GetRunnableThread reads a thread-local pointer that Main sets.
 */
#include "HAL/RunnableThread.h"
#include "HAL/Event.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTLS.h"
#include "HAL/Runnable.h"
#include "Logging/LogMacros.h"
#include "Containers/StringConv.h"
#include <atomic>
#include <climits>
#include <cstring>
#include <mutex>
#include <pthread.h>

namespace
{
	// Main sets this only while a runnable runs on this thread, so it is null on threads not
	// started here and after Run and Exit return.
	thread_local FRunnableThread* GCurrentRunnableThread = nullptr;

	/** A runnable on a POSIX thread. */
	class FRunnableThreadPThread final : public FRunnableThread
	{
	public:
		// Stops and joins a started thread, so the thread never outlives the object whose Main it
		// is running.
		~FRunnableThreadPThread() override
		{
			if (bStarted)
			{
				Kill(true);
			}
		}

		// A stack size of 0 keeps the system default, and a nonzero size below PTHREAD_STACK_MIN
		// is raised to that minimum.
		bool Start(FRunnable* InRunnable, const TCHAR* InThreadName, uint32 InStackSize, EThreadPriority InThreadPri, uint64 InThreadAffinityMask)
		{
			Runnable = InRunnable;
			ThreadName = InThreadName ? InThreadName : TEXT("Unnamed");
			ThreadPriority = InThreadPri;
			ThreadAffinityMask = InThreadAffinityMask;
			InitDone = FPlatformProcess::GetSynchEventFromPool(true);

			pthread_attr_t Attributes;
			pthread_attr_init(&Attributes);
			if (InStackSize > 0)
			{
				pthread_attr_setstacksize(&Attributes, InStackSize < (uint32)PTHREAD_STACK_MIN ? (size_t)PTHREAD_STACK_MIN : (size_t)InStackSize);
			}
			// The new thread gets this object as its argument, so the object must stay alive until
			// the thread ends.
			const int Result = pthread_create(&Thread, &Attributes, &FRunnableThreadPThread::ThreadEntry, this);
			pthread_attr_destroy(&Attributes);
			if (Result != 0)
			{
				UE_LOG(LogCore, Error, TEXT("Could not create thread '%s': %s"), *ThreadName, UTF8_TO_TCHAR(strerror(Result)));
				FPlatformProcess::ReturnSynchEventToPool(InitDone);
				InitDone = nullptr;
				return false;
			}
			// Set before waiting, so the destructor and WaitForCompletion will join this thread
			// from now on.
			bStarted = true;
			// As in the engine, the creator goes on only once the runnable's Init has run on the new thread.
			InitDone->Wait();
			FPlatformProcess::ReturnSynchEventToPool(InitDone);
			InitDone = nullptr;
			return true;
		}

		void SetThreadPriority(EThreadPriority NewPriority) override
		{
			// Normal users may not raise thread priorities on Linux; the value is kept for GetThreadPriority.
			ThreadPriority = NewPriority;
		}

		void Suspend(bool bShouldPause) override
		{
		}

		// Stop only asks the runnable to end its Run, and Kill(false) returns without waiting; the
		// result is always true.
		bool Kill(bool bShouldWait) override
		{
			if (Runnable)
			{
				Runnable->Stop();
			}
			if (bShouldWait)
			{
				WaitForCompletion();
			}
			return true;
		}

		// The mutex and bJoined let any number of callers, including concurrent ones, join only
		// once; a thread that never started returns at once.
		void WaitForCompletion() override
		{
			std::lock_guard<std::mutex> Lock(JoinMutex);
			if (!bStarted || bJoined)
			{
				return;
			}
			// A thread cannot wait for itself; it ends when its Run returns, and nobody is left to join it.
			if (pthread_equal(Thread, pthread_self()))
			{
				pthread_detach(Thread);
				bJoined = true;
				return;
			}
			pthread_join(Thread, nullptr);
			bJoined = true;
		}

	private:
		// A static function with the signature pthread_create needs; its return value is unused
		// because joins pass nullptr.
		static void* ThreadEntry(void* Argument)
		{
			static_cast<FRunnableThreadPThread*>(Argument)->Main();
			return nullptr;
		}

		void Main()
		{
			GCurrentRunnableThread = this;
			ThreadID = FPlatformTLS::GetCurrentThreadId();
			{
				// The system keeps at most 15 characters of a thread's name.
				std::string ShortName = TCHAR_TO_UTF8(*ThreadName);
				if (ShortName.size() > 15)
				{
					ShortName.resize(15);
				}
				pthread_setname_np(pthread_self(), ShortName.c_str());
			}

			const bool bInitialized = Runnable->Init();
			// Triggered whether Init succeeds or not, so Start never blocks forever; when Init
			// fails, Run and Exit are skipped and ExitCode stays 0.
			InitDone->Trigger();
			if (bInitialized)
			{
				ExitCode = Runnable->Run();
				Runnable->Exit();
			}
			GCurrentRunnableThread = nullptr;
		}

		pthread_t Thread{};
		FEvent* InitDone = nullptr;
		std::mutex JoinMutex;
		bool bStarted = false;
		bool bJoined = false;
		// Written on the new thread once Run returns.
		std::atomic<uint32> ExitCode{0};
	};
}

// Returns nullptr after logging when there is no runnable, or when the thread cannot be created.
// In that case the destructor skips Kill because bStarted is still false.
FRunnableThread* FRunnableThread::Create(FRunnable* InRunnable, const TCHAR* ThreadName, uint32 InStackSize, EThreadPriority InThreadPri, uint64 InThreadAffinityMask,
	EThreadCreateFlags InCreateFlags)
{
	if (InRunnable == nullptr)
	{
		UE_LOG(LogCore, Error, TEXT("FRunnableThread::Create was given no runnable for thread '%s'"), ThreadName ? ThreadName : TEXT(""));
		return nullptr;
	}
	FRunnableThreadPThread* NewThread = new FRunnableThreadPThread();
	if (!NewThread->Start(InRunnable, ThreadName, InStackSize, InThreadPri, InThreadAffinityMask))
	{
		delete NewThread;
		return nullptr;
	}
	return NewThread;
}

// Gives the thread object running on the calling thread, or null.
FRunnableThread* FRunnableThread::GetRunnableThread()
{
	return GCurrentRunnableThread;
}

FRunnableThread::~FRunnableThread() = default;
