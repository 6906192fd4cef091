/*
 * Declares the console system's interfaces. IConsoleObject is the common base of variables and
 * commands, with flag helpers and AsVariable/AsCommand downcasts that return null unless
 * overridden. IConsoleVariable funnels every typed setter into its text Set, IConsoleCommand adds
 * Execute, and IConsoleManager registers, finds and unregisters both and runs typed console lines.
 * TAutoConsoleVariable, FAutoConsoleVariableRef and FAutoConsoleCommand register in their
 * constructors and unregister in their destructors, so a registration lasts as long as the
 * wrapper. They cannot be copied, so one registration is never unregistered twice.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Delegates/Delegate.h"
#include "Misc/OutputDevice.h"
#include "Templates/Function.h"

// Only pointers and references to these types appear here, so declarations are enough.
class IConsoleVariable;
class IConsoleCommand;
class UWorld;

/** How a console variable behaves, and (in the SetBy bits) who set its value last. */
enum EConsoleVariableFlags
{
	ECVF_Default = 0x0,
	ECVF_Cheat = 0x1,
	ECVF_ReadOnly = 0x4,
	ECVF_Unregistered = 0x8,
	ECVF_CreatedFromIni = 0x10,
	ECVF_RenderThreadSafe = 0x20,
	ECVF_Scalability = 0x40,
	ECVF_ScalabilityGroup = 0x80,

	// Who set the value last; a value set by a lower priority than the last one is ignored.
	ECVF_SetByMask = 0xff000000,
	// The SetBy values take the top byte, so Flags & ECVF_SetByMask extracts one of them; for
	// example, 0x09000020 masks to ECVF_SetByConsole. Zero means no SetBy bit is set at all, which
	// counts as set by the constructor.
	ECVF_SetByConstructor = 0x00000000,
	ECVF_SetByScalability = 0x01000000,
	ECVF_SetByGameSetting = 0x02000000,
	ECVF_SetByProjectSetting = 0x03000000,
	ECVF_SetBySystemSettingsIni = 0x04000000,
	ECVF_SetByDeviceProfile = 0x05000000,
	ECVF_SetByConsoleVariablesIni = 0x06000000,
	ECVF_SetByCommandline = 0x07000000,
	ECVF_SetByCode = 0x08000000,
	ECVF_SetByConsole = 0x09000000,
};

// Each command delegate shape matches one RegisterConsoleCommand overload and decides which of
// args, world and output device the command receives.
DECLARE_DELEGATE(FConsoleCommandDelegate);
DECLARE_DELEGATE_OneParam(FConsoleCommandWithArgsDelegate, const TArray<FString>&);
DECLARE_DELEGATE_OneParam(FConsoleCommandWithWorldDelegate, UWorld*);
DECLARE_DELEGATE_TwoParams(FConsoleCommandWithWorldAndArgsDelegate, const TArray<FString>&, UWorld*);
DECLARE_DELEGATE_OneParam(FConsoleCommandWithOutputDeviceDelegate, FOutputDevice&);
DECLARE_DELEGATE_ThreeParams(FConsoleCommandWithWorldArgsAndOutputDeviceDelegate, const TArray<FString>&, UWorld*, FOutputDevice&);
// A single callback for SetOnChangedCallback; the multicast type below lets any number of
// listeners hear OnChangedDelegate.
DECLARE_DELEGATE_OneParam(FConsoleVariableDelegate, IConsoleVariable*);
DECLARE_MULTICAST_DELEGATE_OneParam(FConsoleVariableMulticastDelegate, IConsoleVariable*);

// Common base of console variables and commands, so the registry can store, find and visit both
// through one pointer type.
class IConsoleObject
{
public:
	virtual ~IConsoleObject()
	{
	}

	virtual const TCHAR* GetHelp() const = 0;
	virtual void SetHelp(const TCHAR* Value) = 0;
	virtual EConsoleVariableFlags GetFlags() const = 0;
	virtual void SetFlags(const EConsoleVariableFlags Value) = 0;

	// A read-modify-write through GetFlags and SetFlags, not one atomic step. For example, flags
	// 0x21 with ECVF_Cheat cleared become 0x20. The cast is needed because ~ on the enum yields an
	// int.
	void ClearFlags(const EConsoleVariableFlags Value) { SetFlags((EConsoleVariableFlags)(GetFlags() & ~Value)); }
	// True when any bit of Value is set, not all. On flags 0x1, TestFlags(ECVF_Cheat |
	// ECVF_ReadOnly) is true. Testing ECVF_SetByConstructor, which is zero, is always false.
	bool TestFlags(const EConsoleVariableFlags Value) const { return (GetFlags() & Value) != 0; }

	// The subclasses below override these to return this, giving a downcast that needs no
	// dynamic_cast.
	virtual IConsoleVariable* AsVariable() { return nullptr; }
	virtual IConsoleCommand* AsCommand() { return nullptr; }
	// Default false; an implementation reports which type it stores by overriding one of these.
	virtual bool IsVariableBool() const { return false; }
	virtual bool IsVariableInt() const { return false; }
	virtual bool IsVariableFloat() const { return false; }
	virtual bool IsVariableString() const { return false; }
};

/** A named value that code, ini files and the console read and set. */
class IConsoleVariable : public IConsoleObject
{
public:
	/** Sets the value from text; ignored (with a log line) when SetBy has a lower priority than the last setter. */
	virtual void Set(const TCHAR* InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode) = 0;
	virtual bool GetBool() const = 0;
	virtual int32 GetInt() const = 0;
	virtual float GetFloat() const = 0;
	virtual FString GetString() const = 0;

	// SetOnChangedCallback takes one callback, while OnChangedDelegate exposes a list that any
	// number of listeners can Add to.
	virtual void SetOnChangedCallback(const FConsoleVariableDelegate& Callback) = 0;
	virtual FConsoleVariableMulticastDelegate& OnChangedDelegate() = 0;

	IConsoleVariable* AsVariable() override { return this; }

	// Every typed Set turns its value into text and calls the pure virtual text Set, so the SetBy
	// priority rule applies the same way to all of them.
	void Set(bool InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode) { Set(InValue ? TEXT("1") : TEXT("0"), SetBy); }
	void Set(int32 InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode) { Set(*FString::FromInt(InValue), SetBy); }
	// "%.9g" keeps nine significant digits, enough to bring any float back exactly; 0.1f becomes
	// "0.100000001".
	void Set(float InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode) { Set(*FString::Printf(TEXT("%.9g"), InValue), SetBy); }
	void Set(const FString& InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode) { Set(*InValue, SetBy); }
	// These overloads let generic code such as TAutoConsoleVariable::Get choose the getter from
	// the output type alone.
	void GetValue(int32& OutValue) const { OutValue = GetInt(); }
	void GetValue(bool& OutValue) const { OutValue = GetBool(); }
	void GetValue(float& OutValue) const { OutValue = GetFloat(); }
	void GetValue(FString& OutValue) const { OutValue = GetString(); }
};

/** A named action run from the console or from Exec. */
class IConsoleCommand : public IConsoleObject
{
public:
	/** Runs the command; false when it could not use the arguments. */
	virtual bool Execute(const TArray<FString>& Args, UWorld* InWorld, FOutputDevice& OutputDevice) = 0;

	IConsoleCommand* AsCommand() override { return this; }
};

// Called once per visited object with its registered name.
typedef TFunction<void(const TCHAR* Name, IConsoleObject* Object)> FConsoleObjectVisitor;

/** The registry of console variables and commands. */
class CORE_API IConsoleManager
{
public:
	static IConsoleManager& Get();

	virtual ~IConsoleManager()
	{
	}

	// The DefaultValue type chooses the overload and so the stored type. The returned pointer is
	// what UnregisterConsoleObject and the wrappers below keep.
	virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, bool DefaultValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, int32 DefaultValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, float DefaultValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, const TCHAR* DefaultValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, const FString& DefaultValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;
	/** A variable whose value lives in the caller's own storage. */
	virtual IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, bool& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;
	// Like the overload above, but for int32, float and FString storage owned by the caller.
	virtual IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, int32& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, float& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, FString& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;

	// One overload per command delegate shape. FAutoConsoleCommand's templated constructor relies
	// on overload resolution among these.
	virtual IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandDelegate& Command, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithArgsDelegate& Command, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithWorldDelegate& Command, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithWorldAndArgsDelegate& Command, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithOutputDeviceDelegate& Command, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithWorldArgsAndOutputDeviceDelegate& Command, uint32 Flags = ECVF_Default) = 0;

	/** Removes the object from the registry; with bKeepState a later registration of the name gets the old value back. */
	virtual void UnregisterConsoleObject(IConsoleObject* ConsoleObject, bool bKeepState = true) = 0;
	// Removes the object registered under Name rather than by pointer, with the same bKeepState
	// meaning.
	virtual void UnregisterConsoleObject(const TCHAR* Name, bool bKeepState = true) = 0;

	virtual IConsoleVariable* FindConsoleVariable(const TCHAR* Name, bool bTrackFrequentCalls = true) const = 0;
	// Returns the base type, which can then be narrowed with AsVariable or AsCommand.
	virtual IConsoleObject* FindConsoleObject(const TCHAR* Name, bool bTrackFrequentCalls = true) const = 0;
	virtual bool IsNameRegistered(const TCHAR* Name) const = 0;
	virtual void ForEachConsoleObjectThatStartsWith(const FConsoleObjectVisitor& Visitor, const TCHAR* ThatStartsWith = TEXT("")) const = 0;

	/**
	 * Runs one line typed at the console: "Name" prints a variable, "Name Value" sets it, "Name Args..." runs a
	 * command. False when the first word names no registered variable or command.
	 */
	virtual bool ProcessUserConsoleInput(const TCHAR* InInput, FOutputDevice& Ar, UWorld* InWorld) = 0;

	virtual void AddConsoleHistoryEntry(const TCHAR* Key, const TCHAR* Input) = 0;
	virtual void GetConsoleHistory(const TCHAR* Key, TArray<FString>& Out) = 0;
	virtual void CallAllConsoleVariableSinks() = 0;
};

/** A console variable owned by a static object of the module that declares it. */
template <typename T>
class TAutoConsoleVariable
{
public:
	// T must match a RegisterConsoleVariable overload; for example, T = FString selects the const
	// FString& one.
	TAutoConsoleVariable(const TCHAR* Name, const T& DefaultValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
		: Variable(IConsoleManager::Get().RegisterConsoleVariable(Name, DefaultValue, Help, Flags))
	{
	}
	// Uses the default bKeepState of true, so registering the same name again gets back the value
	// this variable had.
	~TAutoConsoleVariable()
	{
		IConsoleManager::Get().UnregisterConsoleObject(Variable);
	}
	TAutoConsoleVariable(const TAutoConsoleVariable&) = delete;
	TAutoConsoleVariable& operator=(const TAutoConsoleVariable&) = delete;

	// All three read the same way through Get. Nothing here checks which thread calls, and
	// bForceGameThread is ignored.
	T GetValueOnGameThread() const { return Get(); }
	T GetValueOnRenderThread() const { return Get(); }
	T GetValueOnAnyThread(bool bForceGameThread = false) const { return Get(); }

	IConsoleVariable* AsVariable() { return Variable; }
	const IConsoleVariable* AsVariable() const { return Variable; }
	IConsoleVariable& operator*() { return *Variable; }
	IConsoleVariable* operator->() { return Variable; }

private:
	// Value starts uninitialized for arithmetic T, but GetValue always overwrites it. Overload
	// resolution on GetValue limits T to bool, int32, float or FString; any other type fails to
	// compile.
	T Get() const
	{
		T Value;
		Variable->GetValue(Value);
		return Value;
	}

	// The pointer registration returned, used as-is without a null check.
	IConsoleVariable* Variable;
};

/** A console variable over the module's own storage. */
class FAutoConsoleVariableRef
{
public:
	// The registered variable reads and writes RefValue itself, so that storage must outlive this
	// object.
	FAutoConsoleVariableRef(const TCHAR* Name, bool& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
		: Variable(IConsoleManager::Get().RegisterConsoleVariableRef(Name, RefValue, Help, Flags))
	{
	}
	FAutoConsoleVariableRef(const TCHAR* Name, int32& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
		: Variable(IConsoleManager::Get().RegisterConsoleVariableRef(Name, RefValue, Help, Flags))
	{
	}
	FAutoConsoleVariableRef(const TCHAR* Name, float& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
		: Variable(IConsoleManager::Get().RegisterConsoleVariableRef(Name, RefValue, Help, Flags))
	{
	}
	FAutoConsoleVariableRef(const TCHAR* Name, FString& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
		: Variable(IConsoleManager::Get().RegisterConsoleVariableRef(Name, RefValue, Help, Flags))
	{
	}
	// Keeps state, like TAutoConsoleVariable's destructor.
	~FAutoConsoleVariableRef()
	{
		IConsoleManager::Get().UnregisterConsoleObject(Variable);
	}
	FAutoConsoleVariableRef(const FAutoConsoleVariableRef&) = delete;
	FAutoConsoleVariableRef& operator=(const FAutoConsoleVariableRef&) = delete;

	IConsoleVariable* AsVariable() { return Variable; }
	IConsoleVariable* operator->() { return Variable; }

private:
	IConsoleVariable* Variable;
};

/** A console command owned by a static object of the module that declares it. */
class FAutoConsoleCommand
{
public:
	// DelegateType must be, or convert to, one of the six command delegate types, or the call does
	// not compile. Inside the initializer, Command names the parameter; only the outer Command is
	// the member.
	template <typename DelegateType>
	FAutoConsoleCommand(const TCHAR* Name, const TCHAR* Help, const DelegateType& Command, uint32 Flags = ECVF_Default)
		: Command(IConsoleManager::Get().RegisterConsoleCommand(Name, Help, Command, Flags))
	{
	}
	~FAutoConsoleCommand()
	{
		// Passes bKeepState as false, unlike the variable wrappers, which keep their value for a
		// later registration.
		IConsoleManager::Get().UnregisterConsoleObject(Command, false);
	}
	FAutoConsoleCommand(const FAutoConsoleCommand&) = delete;
	FAutoConsoleCommand& operator=(const FAutoConsoleCommand&) = delete;

	IConsoleCommand* AsCommand() { return Command; }

private:
	IConsoleCommand* Command;
};

// One class serves every command shape because its constructor is a template, so these names are
// plain aliases.
typedef FAutoConsoleCommand FAutoConsoleCommandWithWorld;
typedef FAutoConsoleCommand FAutoConsoleCommandWithWorldAndArgs;
typedef FAutoConsoleCommand FAutoConsoleCommandWithOutputDevice;
