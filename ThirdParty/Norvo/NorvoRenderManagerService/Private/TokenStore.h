#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace norvo
{
namespace sim
{

/** Who a token is for: a logged-in user, the render manager (after a conversion) or the lens service. */
enum class TokenFamily
{
	Login,
	RenderManager,
	Lens,
};

const char* familyName(TokenFamily family);

struct TokenPair
{
	std::string accessToken;
	std::string refreshToken;
};

/** The tokens the service issued: random, unguessable, each access token good for a while. Thread-safe. */
class TokenStore
{
public:
	void setLifetime(std::chrono::seconds lifetime);
	std::chrono::seconds lifetime() const;

	TokenPair issue(TokenFamily family);
	/** True with the family of an access token that was issued and has not expired. */
	bool findAccess(const std::string& token, TokenFamily& family) const;
	/** Uses up a refresh token and issues a new pair of its family; false for an unknown or used one. */
	bool refresh(const std::string& refreshToken, TokenPair& pair);

private:
	struct AccessEntry
	{
		TokenFamily family;
		std::chrono::steady_clock::time_point expiry;
	};

	static std::string makeToken();

	mutable std::mutex m_mutex;
	std::chrono::seconds m_lifetime{3600};
	std::map<std::string, AccessEntry> m_access;
	std::map<std::string, TokenFamily> m_refresh;
};

} // namespace sim
} // namespace norvo
