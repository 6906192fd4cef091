#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Framework/Docking/TabManager.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Widgets/SNullWidget.h"
#include "Widgets/Docking/SDockTab.h"

DEFINE_LOG_CATEGORY_STATIC(LogTabLayout, Log, All);

namespace TabLayoutText
{
	/** Layouts nest splitters: deeper than this is no layout an editor saved. */
	const int32 MaxDepth = 64;

	const TCHAR* StateName(ETabState::Type State)
	{
		switch (State)
		{
		case ETabState::OpenedTab:
			return TEXT("OpenedTab");
		case ETabState::ClosedTab:
			return TEXT("ClosedTab");
		default:
			return TEXT("InvalidTab");
		}
	}

	ETabState::Type ParseState(const FString& Text)
	{
		if (Text == TEXT("OpenedTab"))
		{
			return ETabState::OpenedTab;
		}
		return Text == TEXT("ClosedTab") ? ETabState::ClosedTab : ETabState::InvalidTab;
	}

	const TCHAR* OrientationName(EOrientation Orientation)
	{
		return Orientation == Orient_Vertical ? TEXT("Orient_Vertical") : TEXT("Orient_Horizontal");
	}

	EOrientation ParseOrientation(const FJsonObject& Object)
	{
		FString Text;
		Object.TryGetStringField(TEXT("Orientation"), Text);
		return Text == TEXT("Orient_Vertical") ? Orient_Vertical : Orient_Horizontal;
	}

	/** "TabType" or "TabType : Instance". */
	FTabId ParseTabId(const FString& Text)
	{
		FString Type;
		FString Instance;
		if (Text.Split(TEXT(" : "), &Type, &Instance))
		{
			return FTabId(FName(*Type), FCString::Atoi(*Instance));
		}
		return FTabId(FName(*Text));
	}

	/** A share of its parent's room: a positive number a float holds; anything else takes an equal share. */
	float ParseSize(const FJsonObject& Object)
	{
		double Size = 1.0;
		if (!Object.TryGetNumberField(TEXT("SizeCoefficient"), Size) || !(Size > 0.0 && Size <= 1.0e6))
		{
			Size = 1.0;
		}
		return (float)Size;
	}

	/** Reads a node and what it holds; null (with the reason in OutError) for anything that is not a layout node. */
	TSharedPtr<FTabManager::FLayoutNode> ReadNode(const FJsonObject& Object, int32 Depth, bool bArea, FString& OutError);

	bool ReadChildren(const FJsonObject& Object, int32 Depth, FTabManager::FSplitter& Splitter, FString& OutError)
	{
		const TArray<TSharedPtr<FJsonValue>>* Nodes = nullptr;
		if (!Object.TryGetArrayField(TEXT("Nodes"), Nodes))
		{
			return true;
		}
		for (const TSharedPtr<FJsonValue>& Value : *Nodes)
		{
			const TSharedPtr<FJsonObject>* Child = nullptr;
			if (!Value.IsValid() || !Value->TryGetObject(Child) || !Child->IsValid())
			{
				OutError = TEXT("a node that is not an object");
				return false;
			}
			TSharedPtr<FTabManager::FLayoutNode> Node = ReadNode(**Child, Depth + 1, false, OutError);
			if (!Node.IsValid())
			{
				return false;
			}
			Splitter.Split(Node.ToSharedRef());
		}
		return true;
	}

	TSharedPtr<FTabManager::FLayoutNode> ReadNode(const FJsonObject& Object, int32 Depth, bool bArea, FString& OutError)
	{
		if (Depth > MaxDepth)
		{
			OutError = FString::Printf(TEXT("nodes nested deeper than %d"), MaxDepth);
			return nullptr;
		}
		FString Type;
		Object.TryGetStringField(TEXT("Type"), Type);
		if (bArea || Type == TEXT("Area"))
		{
			TSharedRef<FTabManager::FArea> Area = FTabManager::NewPrimaryArea();
			Area->SetOrientation(ParseOrientation(Object))->SetSizeCoefficient(ParseSize(Object));
			return ReadChildren(Object, Depth, *Area, OutError) ? TSharedPtr<FTabManager::FLayoutNode>(Area) : nullptr;
		}
		if (Type == TEXT("Splitter"))
		{
			TSharedRef<FTabManager::FSplitter> Splitter = FTabManager::NewSplitter();
			Splitter->SetOrientation(ParseOrientation(Object))->SetSizeCoefficient(ParseSize(Object));
			return ReadChildren(Object, Depth, *Splitter, OutError) ? TSharedPtr<FTabManager::FLayoutNode>(Splitter) : nullptr;
		}
		if (Type == TEXT("Stack"))
		{
			TSharedRef<FTabManager::FStack> Stack = FTabManager::NewStack();
			Stack->SetSizeCoefficient(ParseSize(Object));
			bool bHideTabWell = false;
			Object.TryGetBoolField(TEXT("HideTabWell"), bHideTabWell);
			Stack->SetHideTabWell(bHideTabWell);
			const TArray<TSharedPtr<FJsonValue>>* Tabs = nullptr;
			if (Object.TryGetArrayField(TEXT("Tabs"), Tabs))
			{
				for (const TSharedPtr<FJsonValue>& Value : *Tabs)
				{
					const TSharedPtr<FJsonObject>* Tab = nullptr;
					FString TabId;
					FString State;
					if (!Value.IsValid() || !Value->TryGetObject(Tab) || !Tab->IsValid() || !(*Tab)->TryGetStringField(TEXT("TabId"), TabId) || TabId.IsEmpty())
					{
						OutError = TEXT("a tab without a TabId");
						return nullptr;
					}
					(*Tab)->TryGetStringField(TEXT("TabState"), State);
					Stack->AddTab(ParseTabId(TabId), ParseState(State));
				}
			}
			FString Foreground;
			if (Object.TryGetStringField(TEXT("ForegroundTab"), Foreground) && !Foreground.IsEmpty())
			{
				Stack->SetForegroundTab(ParseTabId(Foreground));
			}
			return Stack;
		}
		OutError = FString::Printf(TEXT("a node of type '%s'"), *Type);
		return nullptr;
	}

	TSharedRef<FJsonObject> WriteNode(const TSharedRef<FTabManager::FLayoutNode>& Node)
	{
		TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
		Object->SetNumberField(TEXT("SizeCoefficient"), Node->GetSizeCoefficient());
		if (TSharedPtr<FTabManager::FStack> Stack = Node->AsStack())
		{
			Object->SetStringField(TEXT("Type"), TEXT("Stack"));
			TArray<TSharedPtr<FJsonValue>> Tabs;
			for (const FTabManager::FTab& Tab : Stack->GetTabs())
			{
				TSharedRef<FJsonObject> TabObject = MakeShared<FJsonObject>();
				TabObject->SetStringField(TEXT("TabId"), Tab.TabId.ToString());
				TabObject->SetStringField(TEXT("TabState"), StateName(Tab.TabState));
				Tabs.Add(MakeShared<FJsonValueObject>(TabObject));
			}
			Object->SetArrayField(TEXT("Tabs"), Tabs);
			return Object;
		}
		const TSharedPtr<FTabManager::FSplitter> Splitter = Node->AsSplitter();
		Object->SetStringField(TEXT("Type"), Node->AsArea().IsValid() ? TEXT("Area") : TEXT("Splitter"));
		Object->SetStringField(TEXT("Orientation"), OrientationName(Splitter->GetOrientation()));
		TArray<TSharedPtr<FJsonValue>> Children;
		for (const TSharedRef<FTabManager::FLayoutNode>& Child : Splitter->GetChildNodes())
		{
			Children.Add(MakeShared<FJsonValueObject>(WriteNode(Child)));
		}
		Object->SetArrayField(TEXT("Nodes"), Children);
		return Object;
	}

	void ForEachTab(const TSharedRef<FTabManager::FLayoutNode>& Node, TFunctionRef<void(const FTabManager::FTab&)> Visit)
	{
		if (TSharedPtr<FTabManager::FStack> Stack = Node->AsStack())
		{
			for (const FTabManager::FTab& Tab : Stack->GetTabs())
			{
				Visit(Tab);
			}
		}
		else if (TSharedPtr<FTabManager::FSplitter> Splitter = Node->AsSplitter())
		{
			for (const TSharedRef<FTabManager::FLayoutNode>& Child : Splitter->GetChildNodes())
			{
				ForEachTab(Child, Visit);
			}
		}
	}
}

TSharedRef<FTabManager::FStack> FTabManager::FStack::AddTab(const FName TabType, ETabState::Type InTabState)
{
	return AddTab(FTabId(TabType), InTabState);
}

TSharedRef<FTabManager::FStack> FTabManager::FStack::AddTab(const FTabId& TabId, ETabState::Type InTabState)
{
	Tabs.Emplace(TabId, InTabState);
	return StaticCastSharedRef<FStack>(AsShared());
}

TSharedRef<FTabManager::FStack> FTabManager::FStack::SetSizeCoefficient(const float InSizeCoefficient)
{
	SizeCoefficient = InSizeCoefficient;
	return StaticCastSharedRef<FStack>(AsShared());
}

TSharedRef<FTabManager::FStack> FTabManager::FStack::SetHideTabWell(const bool InHideTabWell)
{
	bHideTabWell = InHideTabWell;
	return StaticCastSharedRef<FStack>(AsShared());
}

TSharedRef<FTabManager::FStack> FTabManager::FStack::SetForegroundTab(const FTabId& TabId)
{
	ForegroundTabId = TabId;
	return StaticCastSharedRef<FStack>(AsShared());
}

TSharedRef<FTabManager::FSplitter> FTabManager::FSplitter::Split(TSharedRef<FLayoutNode> InNode)
{
	ChildNodes.Add(InNode);
	return StaticCastSharedRef<FSplitter>(AsShared());
}

TSharedRef<FTabManager::FSplitter> FTabManager::FSplitter::SetSizeCoefficient(const float InSizeCoefficient)
{
	SizeCoefficient = InSizeCoefficient;
	return StaticCastSharedRef<FSplitter>(AsShared());
}

TSharedRef<FTabManager::FSplitter> FTabManager::FSplitter::SetOrientation(const EOrientation InOrientation)
{
	Orientation = InOrientation;
	return StaticCastSharedRef<FSplitter>(AsShared());
}

TSharedRef<FTabManager::FArea> FTabManager::FArea::Split(TSharedRef<FLayoutNode> InNode)
{
	FSplitter::Split(InNode);
	return StaticCastSharedRef<FArea>(AsShared());
}

TSharedRef<FTabManager::FArea> FTabManager::FArea::SetOrientation(const EOrientation InOrientation)
{
	FSplitter::SetOrientation(InOrientation);
	return StaticCastSharedRef<FArea>(AsShared());
}

TSharedRef<FTabManager::FLayout> FTabManager::FLayout::AddArea(const TSharedRef<FArea>& InArea)
{
	Areas.Add(InArea);
	return AsShared();
}

TSharedPtr<FTabManager::FLayout> FTabManager::FLayout::NewFromString(const FString& LayoutAsText)
{
	TSharedPtr<FJsonObject> Root;
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(LayoutAsText), Root) || !Root.IsValid())
	{
		return nullptr;
	}
	FString Type;
	FString Name;
	if (!Root->TryGetStringField(TEXT("Type"), Type) || Type != TEXT("Layout") || !Root->TryGetStringField(TEXT("Name"), Name) || Name.IsEmpty())
	{
		return nullptr;
	}
	TSharedRef<FLayout> Layout = NewLayout(FName(*Name));
	const TArray<TSharedPtr<FJsonValue>>* Areas = nullptr;
	if (Root->TryGetArrayField(TEXT("Areas"), Areas))
	{
		for (const TSharedPtr<FJsonValue>& Value : *Areas)
		{
			const TSharedPtr<FJsonObject>* AreaObject = nullptr;
			FString Error = TEXT("an area that is not an object");
			TSharedPtr<FLayoutNode> Area = Value.IsValid() && Value->TryGetObject(AreaObject) && AreaObject->IsValid() ? TabLayoutText::ReadNode(**AreaObject, 0, true, Error) : nullptr;
			if (!Area.IsValid())
			{
				UE_LOG(LogTabLayout, Warning, TEXT("Layout %s cannot be read: %s."), *Name, *Error);
				return nullptr;
			}
			Layout->AddArea(Area->AsArea().ToSharedRef());
		}
	}
	int32 PrimaryAreaIndex = 0;
	if (Root->TryGetNumberField(TEXT("PrimaryAreaIndex"), PrimaryAreaIndex) && Layout->Areas.IsValidIndex(PrimaryAreaIndex))
	{
		Layout->PrimaryAreaIndex = PrimaryAreaIndex;
	}
	return Layout;
}

FString FTabManager::FLayout::ToString() const
{
	TSharedRef<FJsonObject> Root = MakeShared<FJsonObject>();
	Root->SetStringField(TEXT("Type"), TEXT("Layout"));
	Root->SetStringField(TEXT("Name"), LayoutName.ToString());
	Root->SetNumberField(TEXT("PrimaryAreaIndex"), PrimaryAreaIndex);
	TArray<TSharedPtr<FJsonValue>> AreaValues;
	for (const TSharedRef<FArea>& Area : Areas)
	{
		AreaValues.Add(MakeShared<FJsonValueObject>(TabLayoutText::WriteNode(Area)));
	}
	Root->SetArrayField(TEXT("Areas"), AreaValues);
	FString Text;
	FJsonSerializer::Serialize(Root, TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text));
	return Text;
}

TSharedRef<FTabManager::FLayout> FTabManager::NewLayout(const FName LayoutName)
{
	return MakeShared<FLayout>(LayoutName);
}

TSharedRef<FTabManager::FArea> FTabManager::NewPrimaryArea()
{
	return MakeShared<FArea>();
}

TSharedRef<FTabManager::FStack> FTabManager::NewStack()
{
	return MakeShared<FStack>();
}

TSharedRef<FTabManager::FSplitter> FTabManager::NewSplitter()
{
	return MakeShared<FSplitter>();
}

TSharedPtr<SWidget> FTabManager::RestoreFrom(const TSharedRef<FLayout>& Layout, const TSharedPtr<SWindow>& ParentWindow, const bool bEmbedTitleAreaContent, const EOutputCanBeNullptr RestoreAreaOutputCanBeNullptr)
{
	for (const TSharedRef<FArea>& Area : Layout->GetAreas())
	{
		TabLayoutText::ForEachTab(Area, [this, &Layout](const FTab& Tab)
		{
			if (Tab.TabState != ETabState::OpenedTab)
			{
				return;
			}
			if (!HasTabSpawner(Tab.TabId.TabType))
			{
				UE_LOG(LogTabLayout, Verbose, TEXT("Layout %s: tab '%s' has no spawner here; it stays closed."), *Layout->GetLayoutName().ToString(), *Tab.TabId.ToString());
				return;
			}
			TryInvokeTab(Tab.TabId);
		});
	}
	return SNullWidget::NullWidget;
}
