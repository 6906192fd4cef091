#pragma once

#include "CoreMinimal.h"
#include "Templates/SharedPointer.h"

/** One command given to a source-control provider; the provider fills in its result messages. */
class ISourceControlOperation : public TSharedFromThis<ISourceControlOperation, ESPMode::ThreadSafe>
{
public:
	virtual ~ISourceControlOperation() = default;

	/** A new operation of the type, as the engine's callers make them. */
	template <typename OperationType>
	static TSharedRef<OperationType, ESPMode::ThreadSafe> Create()
	{
		return MakeShared<OperationType, ESPMode::ThreadSafe>();
	}

	/** The operation's name, which providers dispatch on ("CheckOut", "MarkForAdd", ...). */
	virtual FName GetName() const = 0;
	virtual FText GetInProgressString() const { return FText::FromString(TEXT("Source control operation in progress...")); }

	/** Messages of the last run, errors apart from the rest. */
	const TArray<FText>& GetErrorMessages() const { return ErrorMessages; }
	const TArray<FText>& GetInfoMessages() const { return InfoMessages; }
	void AddErrorMessge(const FText& InMessage) { ErrorMessages.Add(InMessage); }
	void AddInfoMessge(const FText& InMessage) { InfoMessages.Add(InMessage); }

private:
	TArray<FText> ErrorMessages;
	TArray<FText> InfoMessages;
};

typedef TSharedRef<ISourceControlOperation, ESPMode::ThreadSafe> FSourceControlOperationRef;
