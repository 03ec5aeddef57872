// The peer libraries' implementations, measured over the same buffer in the
// same run as ours, under the names "<library>/<algorithm>" with the
// algorithm named as its description names it ("SHA-256").
#ifndef QUANDREL_BENCH_PEERS_H
#define QUANDREL_BENCH_PEERS_H

namespace bench {

// The libraries this build found, in this order.
inline constexpr const char* kPeerLibraries[] = {"OpenSSL", "Crypto++", "librhash", "zlib",
                                                 "ISA-L",   "libxxhash", "libb2"};

void RegisterPeers();

}  // namespace bench

#endif
