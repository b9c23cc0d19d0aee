"""A small pseudo-random generator (SplitMix64), so that the generated network is the same on
every machine and every Python version."""

MASK = (1 << 64) - 1


class Rng:
    def __init__(self, seed):
        self.state = seed & MASK

    def next64(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & MASK
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
        return z ^ (z >> 31)

    def below(self, n):
        """A whole number in 0..n-1; the modulo bias is far below anything that matters here."""
        if n <= 0:
            raise ValueError("below() needs a positive bound")
        return self.next64() % n

    def between(self, low, high):
        """A whole number in low..high, both included."""
        return low + self.below(high - low + 1)

    def uniform(self):
        return (self.next64() >> 11) / float(1 << 53)

    def chance(self, probability):
        return self.uniform() < probability

    def choice(self, items):
        return items[self.below(len(items))]

    def shuffled(self, items):
        result = list(items)
        for i in range(len(result) - 1, 0, -1):
            j = self.below(i + 1)
            result[i], result[j] = result[j], result[i]
        return result
