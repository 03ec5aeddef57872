// The body shared by BLAKE3's vector kernels: the rounds on one input per
// vector lane. A kernel file includes it inside its own anonymous namespace,
// after defining QUANDREL_BLAKE3_INLINE (its target attributes) and, for its
// vector type Vec and lane count kLanes: Add, Xor, Rot16, Rot12, Rot8, Rot7,
// Set1, LoadWords (kLanes words from memory), StoreWords, and LoadMessage,
// which reads word w of block `b` of every lane into m[w].
// No include guard: each kernel includes it once, for its own width.

QUANDREL_BLAKE3_INLINE void G(Vec* v, int a, int b, int c, int d, Vec x, Vec y) {
    v[a] = Add(Add(v[a], v[b]), x);
    v[d] = Rot16(Xor(v[d], v[a]));
    v[c] = Add(v[c], v[d]);
    v[b] = Rot12(Xor(v[b], v[c]));
    v[a] = Add(Add(v[a], v[b]), y);
    v[d] = Rot8(Xor(v[d], v[a]));
    v[c] = Add(v[c], v[d]);
    v[b] = Rot7(Xor(v[b], v[c]));
}

QUANDREL_BLAKE3_INLINE void Round(Vec* v, const Vec* m, int r) {
    const std::uint8_t* s = detail::kBlake3Schedule[r];
    G(v, 0, 4, 8, 12, m[s[0]], m[s[1]]);
    G(v, 1, 5, 9, 13, m[s[2]], m[s[3]]);
    G(v, 2, 6, 10, 14, m[s[4]], m[s[5]]);
    G(v, 3, 7, 11, 15, m[s[6]], m[s[7]]);
    G(v, 0, 5, 10, 15, m[s[8]], m[s[9]]);
    G(v, 1, 6, 11, 12, m[s[10]], m[s[11]]);
    G(v, 2, 7, 8, 13, m[s[12]], m[s[13]]);
    G(v, 3, 4, 9, 14, m[s[14]], m[s[15]]);
}

// kLanes inputs of `blocks` blocks, as Blake3Many describes them.
QUANDREL_BLAKE3_INLINE void HashLanes(const std::uint8_t* inputs, std::size_t blocks,
                                      std::uint64_t counter, bool advance, std::uint8_t flags,
                                      std::uint8_t start, std::uint8_t end, std::uint8_t* cvs) {
    std::uint32_t low[kLanes], high[kLanes];
    for (std::size_t i = 0; i < kLanes; ++i) {
        const std::uint64_t c = counter + (advance ? i : 0);
        low[i] = std::uint32_t(c);
        high[i] = std::uint32_t(c >> 32);
    }
    const Vec counterLow = LoadWords(low), counterHigh = LoadWords(high);
    Vec h[8];
    for (int i = 0; i < 8; ++i) h[i] = Set1(detail::kBlake3Iv[i]);
    const std::size_t stride = 64 * blocks;
    for (std::size_t b = 0; b < blocks; ++b) {
        Vec m[16];
        LoadMessage(inputs + 64 * b, stride, m);
        const std::uint32_t blockFlags = flags | (b == 0 ? start : 0) | (b + 1 == blocks ? end : 0);
        Vec v[16] = {h[0],
                     h[1],
                     h[2],
                     h[3],
                     h[4],
                     h[5],
                     h[6],
                     h[7],
                     Set1(detail::kBlake3Iv[0]),
                     Set1(detail::kBlake3Iv[1]),
                     Set1(detail::kBlake3Iv[2]),
                     Set1(detail::kBlake3Iv[3]),
                     counterLow,
                     counterHigh,
                     Set1(64),
                     Set1(blockFlags)};
        Round(v, m, 0);
        Round(v, m, 1);
        Round(v, m, 2);
        Round(v, m, 3);
        Round(v, m, 4);
        Round(v, m, 5);
        Round(v, m, 6);
        for (int i = 0; i < 8; ++i) h[i] = Xor(v[i], v[i + 8]);
    }
    // Lane by lane: word i of every lane is in h[i]. The kernels run on
    // x86 only, whose words are little-endian already: plain copies.
    std::uint32_t words[8][kLanes];
    for (int i = 0; i < 8; ++i) StoreWords(words[i], h[i]);
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
        for (int i = 0; i < 8; ++i) std::memcpy(cvs + 32 * lane + 4 * i, &words[i][lane], 4);
    }
}
