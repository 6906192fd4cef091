#pragma once

#include "CoreMinimal.h"
#include "SlotBase.h"
#include "Widgets/SWidget.h"

/** The children of a widget, as anything walking a widget tree sees them. */
class SLATECORE_API FChildren
{
public:
	explicit FChildren(SWidget* InOwner)
		: Owner(InOwner)
	{
	}
	virtual ~FChildren() = default;

	virtual int32 Num() const = 0;
	virtual TSharedRef<SWidget> GetChildAt(int32 Index) = 0;
	virtual TSharedRef<const SWidget> GetChildAt(int32 Index) const = 0;
	/** The widget these are the children of; null for the shared empty list. */
	SWidget* GetOwner() const { return Owner; }

private:
	SWidget* Owner;
};

/** The children of a widget that has none. */
class SLATECORE_API FNoChildren : public FChildren
{
public:
	FNoChildren()
		: FChildren(nullptr)
	{
	}

	int32 Num() const override { return 0; }
	TSharedRef<SWidget> GetChildAt(int32 Index) override;
	TSharedRef<const SWidget> GetChildAt(int32 Index) const override;

	static FNoChildren NoChildrenInstance;
};

/** The slots of a panel, in order; the panel owns them. */
template <typename SlotType>
class TPanelChildren : public FChildren
{
public:
	explicit TPanelChildren(SWidget* InOwner)
		: FChildren(InOwner)
	{
	}
	~TPanelChildren() override { Empty(); }
	TPanelChildren(const TPanelChildren&) = delete;
	TPanelChildren& operator=(const TPanelChildren&) = delete;

	int32 Num() const override { return Slots.Num(); }
	TSharedRef<SWidget> GetChildAt(int32 Index) override { return (*this)[Index].GetWidget(); }
	TSharedRef<const SWidget> GetChildAt(int32 Index) const override { return (*this)[Index].GetWidget(); }

	/** Takes ownership of a slot made with new (a panel's Slot()), at the end. */
	int32 Add(SlotType* Slot) { return Slots.Add(Slot); }
	/** Takes ownership of a slot made with new, before the slot now at Index. */
	void Insert(SlotType* Slot, int32 Index) { Slots.Insert(Slot, Index); }
	void RemoveAt(int32 Index)
	{
		delete Slots[Index];
		Slots.RemoveAt(Index);
	}
	void Empty()
	{
		for (SlotType* Slot : Slots)
		{
			delete Slot;
		}
		Slots.Empty();
	}
	bool IsValidIndex(int32 Index) const { return Slots.IsValidIndex(Index); }

	SlotType& operator[](int32 Index)
	{
		check(Slots.IsValidIndex(Index));
		return *Slots[Index];
	}
	const SlotType& operator[](int32 Index) const
	{
		check(Slots.IsValidIndex(Index));
		return *Slots[Index];
	}

private:
	TArray<SlotType*> Slots;
};

/**
 * A widget's single slot that is its own list of children: always one child, the null widget until content is given.
 */
template <typename SlotType>
class TSupportsOneChildMixin : public FChildren, public SlotType
{
public:
	explicit TSupportsOneChildMixin(SWidget* InOwner)
		: FChildren(InOwner)
	{
	}

	int32 Num() const override { return 1; }
	TSharedRef<SWidget> GetChildAt(int32 Index) override
	{
		check(Index == 0);
		return this->GetWidget();
	}
	TSharedRef<const SWidget> GetChildAt(int32 Index) const override
	{
		check(Index == 0);
		return this->GetWidget();
	}
};
