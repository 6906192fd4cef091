/*
 * Hands every configured address to the recorder library in one HyperDeck connect request, each
 * converted to a narrow string, and moves the callback into the call.
 */
#include "NorvoRecorderConnection.h"

#include "NorvoTrackingAPI/NorvoList.h"
#include "NorvoTrackingAPI/NorvoString.h"
#include "NorvoVirtualProductionAPI/RecorderManager.h"

void NorvoRecorderConnection::ConnectAll(norvo::Video::RecorderManager& RecorderManager, const TArray<FString>& Addresses, norvo::ResultCallback Callback)
{
	norvo::NorvoList AddressList;
	for (const FString& Address : Addresses)
	{
		AddressList.add(norvo::NorvoString(TCHAR_TO_ANSI(*Address)));
	}
	RecorderManager.connectAllRecorders(AddressList, MoveTemp(Callback), norvo::Video::RecorderType::HyperDeck);
}
