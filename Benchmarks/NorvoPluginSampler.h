#pragma once

// How much of a thread's processor time the plugin's code takes: a sampling profiler over the calling thread. A timer
// on the thread's processor-time clock interrupts it every interval; each sample's call stack is walked, and the
// sample counts for the plugin when any of its frames lies in one of the plugin's module libraries (the staged
// plugin's Binaries folder). The plugin's share then holds whatever engine code the plugin calls, and nothing the
// engine does of its own accord (its frame loop, the simulated capture card, media playback, captures).

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <link.h>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace NorvoBenchmark
{
	class FPluginSampler
	{
	public:
		/** Finds the plugin's loaded module libraries; call it once the engine has loaded them. */
		explicit FPluginSampler(const char* PluginBinariesMarker = "/NorvoTessaly/Binaries/")
		{
			Marker = PluginBinariesMarker;
			dl_iterate_phdr(&FPluginSampler::AddModule, this);
			// The first walk loads the unwinder, which a signal handler must not be the one to do.
			void* Warm[4];
			backtrace(Warm, 4);
		}

		~FPluginSampler() { Stop(); }

		int32_t ModuleCount() const { return (int32_t)Ranges.size(); }

		/** Samples the calling thread every IntervalMicroseconds of its processor time until Stop. */
		bool Start(long IntervalMicroseconds)
		{
			Active() = this;
			Samples = 0;
			PluginSamples = 0;
			struct sigaction Action {};
			Action.sa_sigaction = &FPluginSampler::OnSample;
			Action.sa_flags = SA_SIGINFO | SA_RESTART;
			sigemptyset(&Action.sa_mask);
			sigaction(SIGPROF, &Action, &PreviousAction);
			sigevent Event {};
			Event.sigev_notify = SIGEV_THREAD_ID;
			Event.sigev_signo = SIGPROF;
			Event._sigev_un._tid = (pid_t)syscall(SYS_gettid);
			if (timer_create(CLOCK_THREAD_CPUTIME_ID, &Event, &Timer) != 0)
			{
				return false;
			}
			bTimer = true;
			itimerspec Period {};
			Period.it_interval.tv_nsec = IntervalMicroseconds * 1000;
			Period.it_value = Period.it_interval;
			return timer_settime(Timer, 0, &Period, nullptr) == 0;
		}

		void Stop()
		{
			if (bTimer)
			{
				timer_delete(Timer);
				bTimer = false;
				sigaction(SIGPROF, &PreviousAction, nullptr);
			}
			Active() = nullptr;
		}

		int64_t GetSamples() const { return Samples; }
		int64_t GetPluginSamples() const { return PluginSamples; }
		double PluginShare() const { return Samples > 0 ? (double)PluginSamples / (double)Samples : 0.0; }

	private:
		struct FRange
		{
			uintptr_t Begin;
			uintptr_t End;
		};

		static FPluginSampler*& Active()
		{
			static FPluginSampler* Sampler = nullptr;
			return Sampler;
		}

		static int AddModule(dl_phdr_info* Info, size_t, void* Data)
		{
			FPluginSampler* Self = static_cast<FPluginSampler*>(Data);
			if (Info->dlpi_name == nullptr || std::strstr(Info->dlpi_name, Self->Marker.c_str()) == nullptr)
			{
				return 0;
			}
			for (int Index = 0; Index < Info->dlpi_phnum; ++Index)
			{
				const ElfW(Phdr)& Header = Info->dlpi_phdr[Index];
				if (Header.p_type == PT_LOAD && (Header.p_flags & PF_X) != 0)
				{
					const uintptr_t Begin = (uintptr_t)Info->dlpi_addr + (uintptr_t)Header.p_vaddr;
					Self->Ranges.push_back({Begin, Begin + (uintptr_t)Header.p_memsz});
				}
			}
			return 0;
		}

		bool IsPluginCode(void* Address) const
		{
			const uintptr_t Value = (uintptr_t)Address;
			for (const FRange& Range : Ranges)
			{
				if (Value >= Range.Begin && Value < Range.End)
				{
					return true;
				}
			}
			return false;
		}

		static void OnSample(int, siginfo_t*, void*)
		{
			FPluginSampler* Self = Active();
			if (Self == nullptr)
			{
				return;
			}
			const int SavedErrno = errno;
			void* Frames[128];
			const int Count = backtrace(Frames, 128);
			bool bPlugin = false;
			for (int Index = 0; Index < Count && !bPlugin; ++Index)
			{
				bPlugin = Self->IsPluginCode(Frames[Index]);
			}
			Self->Samples.fetch_add(1, std::memory_order_relaxed);
			if (bPlugin)
			{
				Self->PluginSamples.fetch_add(1, std::memory_order_relaxed);
			}
			errno = SavedErrno;
		}

		std::string Marker;
		std::vector<FRange> Ranges;
		timer_t Timer {};
		bool bTimer = false;
		struct sigaction PreviousAction {};
		std::atomic<int64_t> Samples {0};
		std::atomic<int64_t> PluginSamples {0};
	};
}
