// A token client of another version: everything but the lens conversion. A module that called convertAccessTokenLens
// in it would end the process at that call.
#include "NorvoAuthAPI/NorvoAuth.h"

namespace norvo
{

struct NorvoAuth::State
{
};

NorvoAuth* NorvoAuth::instance()
{
	static NorvoAuth client;
	return &client;
}

NorvoAuth::NorvoAuth()
	: m_state(nullptr)
{
}

NorvoAuth::~NorvoAuth() = default;

void NorvoAuth::getAccessToken(const char*, const char*, AuthCallback callback)
{
	callback(503, NorvoString("{}"));
}

void NorvoAuth::getRefreshToken(const char*, AuthCallback callback)
{
	callback(503, NorvoString("{}"));
}

void NorvoAuth::verifyAccessToken(const char*, const char*, AuthCallback callback)
{
	callback(503, NorvoString("{}"));
}

void NorvoAuth::convertAccessToken(const char*, const char*, AuthCallback callback)
{
	callback(503, NorvoString("{}"));
}

} // namespace norvo
