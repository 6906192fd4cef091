#include "TokenStore.h"

#include <random>

namespace norvo
{
namespace sim
{

const char* familyName(TokenFamily family)
{
	switch (family)
	{
		case TokenFamily::Login:
			return "login";
		case TokenFamily::RenderManager:
			return "render_manager";
		case TokenFamily::Lens:
			return "lens";
	}
	return "";
}

void TokenStore::setLifetime(std::chrono::seconds lifetime)
{
	std::lock_guard<std::mutex> lock(m_mutex);
	m_lifetime = lifetime;
}

std::chrono::seconds TokenStore::lifetime() const
{
	std::lock_guard<std::mutex> lock(m_mutex);
	return m_lifetime;
}

std::string TokenStore::makeToken()
{
	// 256 bits from the system's source: a token must not be guessable from the ones seen before.
	static const char* const digits = "0123456789abcdef";
	std::random_device source;
	std::string token;
	for (int word = 0; word < 8; ++word)
	{
		const unsigned int bits = source();
		for (int nibble = 0; nibble < 8; ++nibble)
		{
			token += digits[(bits >> (nibble * 4)) & 0xf];
		}
	}
	return token;
}

TokenPair TokenStore::issue(TokenFamily family)
{
	TokenPair pair{makeToken(), makeToken()};
	std::lock_guard<std::mutex> lock(m_mutex);
	m_access[pair.accessToken] = AccessEntry{family, std::chrono::steady_clock::now() + m_lifetime};
	m_refresh[pair.refreshToken] = family;
	return pair;
}

bool TokenStore::findAccess(const std::string& token, TokenFamily& family) const
{
	std::lock_guard<std::mutex> lock(m_mutex);
	const auto found = m_access.find(token);
	if (found == m_access.end() || found->second.expiry <= std::chrono::steady_clock::now())
	{
		return false;
	}
	family = found->second.family;
	return true;
}

bool TokenStore::refresh(const std::string& refreshToken, TokenPair& pair)
{
	TokenFamily family;
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		const auto found = m_refresh.find(refreshToken);
		if (found == m_refresh.end())
		{
			return false;
		}
		family = found->second;
		m_refresh.erase(found);
	}
	pair = issue(family);
	return true;
}

} // namespace sim
} // namespace norvo
