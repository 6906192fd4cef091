/*
 * Keeps a process-wide registry of named console variables and commands, parses typed values from
 * text, and runs lines typed at the console. FConsoleManager maps each name to a heap object:
 * either a TConsoleVariable<T> for bool, int32, float or FString, or an FConsoleCommand that wraps
 * one of several delegate shapes. Every map and history access holds one recursive mutex.
 * Registration goes through AddVariable or AddCommand and then Replace. Unregistration either
 * marks an object ECVF_Unregistered, hiding it from lookups while keeping its value for a later
 * registration of the same type, or removes and deletes it. ProcessUserConsoleInput splits a line
 * into a name and the rest, then executes a command or shows, explains or sets a variable; Set
 * drops writes from a lower SetBy level than the last accepted one.
 */
#include "HAL/IConsoleManager.h"
#include "Containers/Map.h"
#include "Logging/LogMacros.h"
#include "Misc/CString.h"
#include <mutex>
#include <type_traits>

namespace
{
	// Maps only the SetBy bits of a flag word to a printable level name, so callers may pass the
	// whole flags value; any bit pattern not listed gives "<UNKNOWN>".
	const TCHAR* GetSetByTCHAR(uint32 SetBy)
	{
		switch (SetBy & ECVF_SetByMask)
		{
			case ECVF_SetByConstructor: return TEXT("Constructor");
			case ECVF_SetByScalability: return TEXT("Scalability");
			case ECVF_SetByGameSetting: return TEXT("GameSetting");
			case ECVF_SetByProjectSetting: return TEXT("ProjectSetting");
			case ECVF_SetBySystemSettingsIni: return TEXT("SystemSettingsIni");
			case ECVF_SetByDeviceProfile: return TEXT("DeviceProfile");
			case ECVF_SetByConsoleVariablesIni: return TEXT("ConsoleVariablesIni");
			case ECVF_SetByCommandline: return TEXT("Commandline");
			case ECVF_SetByCode: return TEXT("Code");
			case ECVF_SetByConsole: return TEXT("Console");
			default: return TEXT("<UNKNOWN>");
		}
	}

	/** Integers and bools also take the words true/false, on/off and yes/no. */
	int32 ParseInteger(const TCHAR* Value)
	{
		// Surrounding whitespace is dropped before matching, so " on " gives 1; anything else goes
		// to Atoi, so " 42 " gives 42 and "abc" gives 0.
		const FString Text = FString(Value).TrimStartAndEnd();
		if (Text == TEXT("true") || Text == TEXT("on") || Text == TEXT("yes"))
		{
			return 1;
		}
		if (Text == TEXT("false") || Text == TEXT("off") || Text == TEXT("no"))
		{
			return 0;
		}
		return FCString::Atoi(*Text);
	}

	// Converts console text into the variable's storage type; the branch is chosen at compile
	// time, so each instantiation holds only one conversion. bool goes through ParseInteger, so
	// "yes" and "2" both become true and "0" or "off" become false; float uses Atof; FString keeps
	// the text as it is.
	template <typename T>
	void FromText(T& Out, const TCHAR* Value)
	{
		if constexpr (std::is_same<T, bool>::value)
		{
			Out = ParseInteger(Value) != 0;
		}
		else if constexpr (std::is_same<T, int32>::value)
		{
			Out = ParseInteger(Value);
		}
		else if constexpr (std::is_same<T, float>::value)
		{
			Out = FCString::Atof(Value);
		}
		else
		{
			Out = Value;
		}
	}

	// Inverse of FromText, used for display: bools print as "true"/"false" and floats use %g, so
	// 0.5 prints "0.5" and 10000000.0 prints "1e+07".
	template <typename T>
	FString ToText(const T& Value)
	{
		if constexpr (std::is_same<T, bool>::value)
		{
			return Value ? TEXT("true") : TEXT("false");
		}
		else if constexpr (std::is_same<T, int32>::value)
		{
			return FString::FromInt(Value);
		}
		else if constexpr (std::is_same<T, float>::value)
		{
			return FString::Printf(TEXT("%g"), Value);
		}
		else
		{
			return Value;
		}
	}

	// Holds the help text and flag word shared by variables and commands; a null help pointer is
	// stored as an empty string, so GetHelp never returns null.
	template <typename TBase>
	class TConsoleObjectBase : public TBase
	{
	public:
		TConsoleObjectBase(const TCHAR* InHelp, EConsoleVariableFlags InFlags)
			: Help(InHelp ? InHelp : TEXT(""))
			, Flags(InFlags)
		{
		}

		const TCHAR* GetHelp() const override { return *Help; }
		void SetHelp(const TCHAR* Value) override { Help = Value ? Value : TEXT(""); }
		EConsoleVariableFlags GetFlags() const override { return Flags; }
		void SetFlags(const EConsoleVariableFlags Value) override { Flags = Value; }

	private:
		FString Help;
		EConsoleVariableFlags Flags;
	};

	/** A variable of one type; its value is kept in its own storage or in the registering code's. */
	template <typename T>
	class TConsoleVariable : public TConsoleObjectBase<IConsoleVariable>
	{
	public:
		// The SetBy bits of InFlags are cleared, so the recorded level starts at zero; because Set
		// compares unsigned levels, the first Set from any level is accepted. Value points at the
		// caller's storage when InReference is given and at OwnValue otherwise, so every read and
		// write below goes through that one pointer.
		TConsoleVariable(const FString& InName, T* InReference, const T& DefaultValue, const TCHAR* InHelp, EConsoleVariableFlags InFlags)
			: TConsoleObjectBase<IConsoleVariable>(InHelp, (EConsoleVariableFlags)(InFlags & ~ECVF_SetByMask))
			, Name(InName)
			, OwnValue(DefaultValue)
			, Value(InReference ? InReference : &OwnValue)
		{
		}

		using IConsoleVariable::Set;

		void Set(const TCHAR* InValue, EConsoleVariableFlags SetBy) override
		{
			// Levels are compared as numbers: a write at a level below the last accepted one is
			// logged and dropped, while an equal or higher level overwrites the value and becomes
			// the new recorded level.
			const uint32 NewSetBy = SetBy & ECVF_SetByMask;
			const uint32 OldSetBy = GetFlags() & ECVF_SetByMask;
			if (NewSetBy < OldSetBy)
			{
				UE_LOG(LogConsoleResponse, Warning, TEXT("Setting the console variable '%s' with 'SetBy%s' was ignored as it is lower priority than the previous 'SetBy%s'. Value remains '%s'"),
					*Name, GetSetByTCHAR(NewSetBy), GetSetByTCHAR(OldSetBy), *GetString());
				return;
			}
			// A null text is parsed as the empty string, which turns a number into 0 and clears a
			// string.
			FromText(*Value, InValue ? InValue : TEXT(""));
			SetFlags((EConsoleVariableFlags)((GetFlags() & ~ECVF_SetByMask) | NewSetBy));
			// Both the single callback and the multicast delegate fire after every accepted Set,
			// even when the parsed value equals the old one.
			OnChangedCallback.ExecuteIfBound(this);
			OnChanged.Broadcast(this);
		}

		bool GetBool() const override
		{
			if constexpr (std::is_same<T, FString>::value)
			{
				// A string variable is read through the same word parsing as input, so "on" gives
				// true and "abc" gives false.
				return ParseInteger(**Value) != 0;
			}
			else
			{
				return *Value != 0;
			}
		}

		int32 GetInt() const override
		{
			if constexpr (std::is_same<T, FString>::value)
			{
				return ParseInteger(**Value);
			}
			else
			{
				// A float is truncated toward zero here, so 2.9 reads as 2 and -2.9 as -2.
				return (int32)*Value;
			}
		}

		float GetFloat() const override
		{
			if constexpr (std::is_same<T, FString>::value)
			{
				return FCString::Atof(**Value);
			}
			else
			{
				return (float)*Value;
			}
		}

		FString GetString() const override { return ToText(*Value); }

		void SetOnChangedCallback(const FConsoleVariableDelegate& Callback) override { OnChangedCallback = Callback; }
		FConsoleVariableMulticastDelegate& OnChangedDelegate() override { return OnChanged; }

		bool IsVariableBool() const override { return std::is_same<T, bool>::value; }
		bool IsVariableInt() const override { return std::is_same<T, int32>::value; }
		bool IsVariableFloat() const override { return std::is_same<T, float>::value; }
		bool IsVariableString() const override { return std::is_same<T, FString>::value; }

		// True when the variable was registered against outside storage; AddVariable uses this to
		// refuse reviving such a variable with its kept value.
		bool IsReference() const { return Value != &OwnValue; }

	private:
		FString Name;
		T OwnValue;
		T* Value;
		FConsoleVariableDelegate OnChangedCallback;
		FConsoleVariableMulticastDelegate OnChanged;
	};

	// A console command that forwards its arguments, world and output device to a stored function;
	// Execute reports success whatever the function does.
	class FConsoleCommand : public TConsoleObjectBase<IConsoleCommand>
	{
	public:
		typedef TFunction<void(const TArray<FString>&, UWorld*, FOutputDevice&)> FBody;

		FConsoleCommand(FBody InBody, const TCHAR* InHelp, EConsoleVariableFlags InFlags)
			: TConsoleObjectBase<IConsoleCommand>(InHelp, InFlags)
			, Body(MoveTemp(InBody))
		{
		}

		bool Execute(const TArray<FString>& Args, UWorld* InWorld, FOutputDevice& OutputDevice) override
		{
			Body(Args, InWorld, OutputDevice);
			return true;
		}

	private:
		FBody Body;
	};

	// Each RegisterConsoleVariable overload picks a storage type and passes no reference. Each Ref
	// overload passes the caller's variable both as storage and as the default, so that variable's
	// current content is the starting value. Each RegisterConsoleCommand overload adapts its
	// delegate into the single FBody shape, dropping the parameters that delegate does not take.
	class FConsoleManager : public IConsoleManager
	{
	public:
		IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, bool DefaultValue, const TCHAR* Help, uint32 Flags) override
		{
			return AddVariable<bool>(Name, nullptr, DefaultValue, Help, Flags);
		}
		IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, int32 DefaultValue, const TCHAR* Help, uint32 Flags) override
		{
			return AddVariable<int32>(Name, nullptr, DefaultValue, Help, Flags);
		}
		IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, float DefaultValue, const TCHAR* Help, uint32 Flags) override
		{
			return AddVariable<float>(Name, nullptr, DefaultValue, Help, Flags);
		}
		IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, const TCHAR* DefaultValue, const TCHAR* Help, uint32 Flags) override
		{
			// A null default string becomes an empty one before the FString is built.
			return AddVariable<FString>(Name, nullptr, FString(DefaultValue ? DefaultValue : TEXT("")), Help, Flags);
		}
		IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, const FString& DefaultValue, const TCHAR* Help, uint32 Flags) override
		{
			return AddVariable<FString>(Name, nullptr, DefaultValue, Help, Flags);
		}
		IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, bool& RefValue, const TCHAR* Help, uint32 Flags) override
		{
			return AddVariable<bool>(Name, &RefValue, RefValue, Help, Flags);
		}
		IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, int32& RefValue, const TCHAR* Help, uint32 Flags) override
		{
			return AddVariable<int32>(Name, &RefValue, RefValue, Help, Flags);
		}
		IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, float& RefValue, const TCHAR* Help, uint32 Flags) override
		{
			return AddVariable<float>(Name, &RefValue, RefValue, Help, Flags);
		}
		IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, FString& RefValue, const TCHAR* Help, uint32 Flags) override
		{
			return AddVariable<FString>(Name, &RefValue, RefValue, Help, Flags);
		}

		IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandDelegate& Command, uint32 Flags) override
		{
			// The delegate is captured by value, so the command keeps its own copy after
			// registration; an unbound delegate makes the command do nothing while still reporting
			// success.
			return AddCommand(Name, Help, Flags, [Command](const TArray<FString>&, UWorld*, FOutputDevice&) { Command.ExecuteIfBound(); });
		}
		IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithArgsDelegate& Command, uint32 Flags) override
		{
			return AddCommand(Name, Help, Flags, [Command](const TArray<FString>& Args, UWorld*, FOutputDevice&) { Command.ExecuteIfBound(Args); });
		}
		IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithWorldDelegate& Command, uint32 Flags) override
		{
			return AddCommand(Name, Help, Flags, [Command](const TArray<FString>&, UWorld* World, FOutputDevice&) { Command.ExecuteIfBound(World); });
		}
		IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithWorldAndArgsDelegate& Command, uint32 Flags) override
		{
			return AddCommand(Name, Help, Flags, [Command](const TArray<FString>& Args, UWorld* World, FOutputDevice&) { Command.ExecuteIfBound(Args, World); });
		}
		IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithOutputDeviceDelegate& Command, uint32 Flags) override
		{
			return AddCommand(Name, Help, Flags, [Command](const TArray<FString>&, UWorld*, FOutputDevice& Ar) { Command.ExecuteIfBound(Ar); });
		}
		IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithWorldArgsAndOutputDeviceDelegate& Command, uint32 Flags) override
		{
			return AddCommand(Name, Help, Flags, [Command](const TArray<FString>& Args, UWorld* World, FOutputDevice& Ar) { Command.ExecuteIfBound(Args, World, Ar); });
		}

		// Finds the object by a linear scan of the map, since objects are keyed only by name.
		void UnregisterConsoleObject(IConsoleObject* ConsoleObject, bool bKeepState) override
		{
			if (!ConsoleObject)
			{
				return;
			}
			std::lock_guard<std::recursive_mutex> Lock(Mutex);
			for (auto& Pair : Objects)
			{
				if (Pair.Value == ConsoleObject)
				{
					// Unregister may remove this entry from the map being iterated, so the loop
					// must return right after it.
					Unregister(Pair.Key, bKeepState);
					return;
				}
			}
		}

		void UnregisterConsoleObject(const TCHAR* Name, bool bKeepState) override
		{
			std::lock_guard<std::recursive_mutex> Lock(Mutex);
			if (Objects.Contains(Name))
			{
				Unregister(Name, bKeepState);
			}
		}

		IConsoleVariable* FindConsoleVariable(const TCHAR* Name, bool bTrackFrequentCalls) const override
		{
			IConsoleObject* Object = FindConsoleObject(Name, bTrackFrequentCalls);
			return Object ? Object->AsVariable() : nullptr;
		}

		IConsoleObject* FindConsoleObject(const TCHAR* Name, bool bTrackFrequentCalls) const override
		{
			std::lock_guard<std::recursive_mutex> Lock(Mutex);
			IConsoleObject* const* Found = Objects.Find(Name);
			// An object that was unregistered but kept its state stays in the map and is reported
			// here as absent.
			return Found && !(*Found)->TestFlags(ECVF_Unregistered) ? *Found : nullptr;
		}

		bool IsNameRegistered(const TCHAR* Name) const override
		{
			return FindConsoleObject(Name, false) != nullptr;
		}

		void ForEachConsoleObjectThatStartsWith(const FConsoleObjectVisitor& Visitor, const TCHAR* ThatStartsWith) const override
		{
			// Matches are copied out under the lock and the visitor runs after the lock is
			// released, so the visitor can register or unregister objects without changing the map
			// during the scan.
			TArray<TPair<FString, IConsoleObject*>> Matches;
			{
				std::lock_guard<std::recursive_mutex> Lock(Mutex);
				for (const auto& Pair : Objects)
				{
					if (!Pair.Value->TestFlags(ECVF_Unregistered) && Pair.Key.StartsWith(ThatStartsWith ? ThatStartsWith : TEXT("")))
					{
						Matches.Add(TPair<FString, IConsoleObject*>(Pair.Key, Pair.Value));
					}
				}
			}
			for (const auto& Match : Matches)
			{
				Visitor(*Match.Key, Match.Value);
			}
		}

		bool ProcessUserConsoleInput(const TCHAR* InInput, FOutputDevice& Ar, UWorld* InWorld) override
		{
			// Only the first space splits the line: "r.Foo 1 2" gives the name "r.Foo" and the
			// rest "1 2". With no space, the whole trimmed line is the name and the rest is empty.
			const FString Input = FString(InInput ? InInput : TEXT("")).TrimStartAndEnd();
			FString Name = Input;
			FString Rest;
			if (Input.Split(TEXT(" "), &Name, &Rest))
			{
				Rest.TrimStartAndEndInline();
			}
			IConsoleObject* Object = Name.IsEmpty() ? nullptr : FindConsoleObject(*Name, false);
			if (!Object)
			{
				// False means only that no live object has that name; every other path below
				// reports the input as handled.
				return false;
			}
			if (IConsoleCommand* Command = Object->AsCommand())
			{
				TArray<FString> Args;
				// Arguments are split on whitespace and then have surrounding quotes removed, so a
				// "b" gives the two arguments a and b.
				Rest.ParseIntoArrayWS(Args);
				for (FString& Arg : Args)
				{
					Arg = Arg.TrimQuotes();
				}
				return Command->Execute(Args, InWorld, Ar);
			}
			IConsoleVariable* Variable = Object->AsVariable();
			if (Rest.IsEmpty())
			{
				// A bare name prints the value and the SetBy level of the last accepted write.
				Ar.Logf(TEXT("%s = \"%s\"      LastSetBy: %s"), *Name, *Variable->GetString(), GetSetByTCHAR(Variable->GetFlags()));
				return true;
			}
			if (Rest == TEXT("?"))
			{
				Ar.Logf(TEXT("HELP for '%s':\n%s"), *Name, Variable->GetHelp());
				return true;
			}
			// A read-only variable refuses console edits, but the input still counts as handled,
			// so true is returned after the error.
			if (Variable->TestFlags(ECVF_ReadOnly))
			{
				Ar.Logf(ELogVerbosity::Error, TEXT("Error: Unable to edit console variable '%s', it's read only"), *Name);
				return true;
			}
			// The console writes at ECVF_SetByConsole, and Set may still drop the write by
			// priority; in that case the line below prints the unchanged value.
			Variable->Set(*Rest.TrimQuotes(), ECVF_SetByConsole);
			Ar.Logf(TEXT("%s = \"%s\""), *Name, *Variable->GetString());
			return true;
		}

		void AddConsoleHistoryEntry(const TCHAR* Key, const TCHAR* Input) override
		{
			std::lock_guard<std::recursive_mutex> Lock(Mutex);
			// Removing Input before adding it keeps each entry once and moves a repeated entry to
			// the end, so the list runs from oldest to most recent use.
			TArray<FString>& Entries = History.FindOrAdd(Key ? Key : TEXT(""));
			Entries.Remove(Input);
			Entries.Add(Input);
		}

		void GetConsoleHistory(const TCHAR* Key, TArray<FString>& Out) override
		{
			std::lock_guard<std::recursive_mutex> Lock(Mutex);
			// FindRef gives an empty array for an unknown key, so Out is cleared in that case.
			Out = History.FindRef(Key ? Key : TEXT(""));
		}

		void CallAllConsoleVariableSinks() override
		{
		}

	private:
		// A taken name has three outcomes. An unregistered, kept variable of the same type, with
		// no reference on either side, is revived with its old value and flags; only its help is
		// replaced and the Flags passed now are not applied. A live object is returned unchanged
		// with a warning. Anything else falls through and is replaced by a new variable.
		template <typename T>
		IConsoleVariable* AddVariable(const TCHAR* Name, T* Reference, const T& DefaultValue, const TCHAR* Help, uint32 Flags)
		{
			std::lock_guard<std::recursive_mutex> Lock(Mutex);
			if (IConsoleObject** Found = Objects.Find(Name))
			{
				TConsoleVariable<T>* Existing = dynamic_cast<TConsoleVariable<T>*>(*Found);
				if (Existing && (*Found)->TestFlags(ECVF_Unregistered) && !Reference && !Existing->IsReference())
				{
					// Registered again after an unregistration that kept its state: the old value stays.
					Existing->ClearFlags(ECVF_Unregistered);
					Existing->SetHelp(Help);
					return Existing;
				}
				if (!(*Found)->TestFlags(ECVF_Unregistered))
				{
					UE_LOG(LogConsoleResponse, Warning, TEXT("Console object named '%s' already exists but is being registered again."), Name);
					return (*Found)->AsVariable();
				}
			}
			// A registered object lives until it is unregistered without keeping its state, or replaced after that.
			TConsoleVariable<T>* Variable = new TConsoleVariable<T>(Name, Reference, DefaultValue, Help, (EConsoleVariableFlags)Flags);
			Replace(Name, Variable);
			return Variable;
		}

		IConsoleCommand* AddCommand(const TCHAR* Name, const TCHAR* Help, uint32 Flags, FConsoleCommand::FBody Body)
		{
			// As with variables, a live object under the name is kept and returned with a warning,
			// while an unregistered one is deleted by Replace and superseded.
			std::lock_guard<std::recursive_mutex> Lock(Mutex);
			if (IConsoleObject** Found = Objects.Find(Name))
			{
				if (!(*Found)->TestFlags(ECVF_Unregistered))
				{
					UE_LOG(LogConsoleResponse, Warning, TEXT("Console object named '%s' already exists but is being registered again."), Name);
					return (*Found)->AsCommand();
				}
			}
			FConsoleCommand* Command = new FConsoleCommand(MoveTemp(Body), Help, (EConsoleVariableFlags)Flags);
			Replace(Name, Command);
			return Command;
		}

		/** Name is a copy: the caller may pass the map's own key, which the removal frees. */
		void Unregister(const FString Name, bool bKeepState)
		{
			// Callers hold the lock and have checked that Name is in the map, so Object is not
			// null here.
			IConsoleObject* Object = Objects.FindRef(Name);
			Object->SetFlags((EConsoleVariableFlags)(Object->GetFlags() | ECVF_Unregistered));
			if (!bKeepState)
			{
				// As in the engine, an object unregistered without keeping its state is gone: its owner lets go of
				// its pointer with the unregistration.
				Objects.Remove(Name);
				delete Object;
			}
		}

		/** Puts Object under Name, freeing an unregistered object that kept its state there until now. */
		void Replace(const TCHAR* Name, IConsoleObject* Object)
		{
			// An existing entry here can only be an unregistered object, since both callers return
			// early for a live one; it is deleted before its slot is reused.
			if (IConsoleObject** Found = Objects.Find(Name))
			{
				delete *Found;
				*Found = Object;
				return;
			}
			Objects.Add(Name, Object);
		}

		// Guards Objects and History; it is mutable so that const lookups can lock it too.
		mutable std::recursive_mutex Mutex;
		// Owns every object it points to: an entry is deleted when it is unregistered without
		// keeping state or when it is replaced.
		TMap<FString, IConsoleObject*> Objects;
		TMap<FString, TArray<FString>> History;
	};
}

IConsoleManager& IConsoleManager::Get()
{
	// Created on the first call, once even if first calls race, and never deleted, so the manager
	// and its objects stay valid during static destruction elsewhere.
	static FConsoleManager* Singleton = new FConsoleManager();
	return *Singleton;
}
