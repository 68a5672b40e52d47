#include "game/glicko.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korvel {

namespace {

// Glicko-2 works on its own scale: mu = (r - 1500) / 173.7178.
constexpr double Scale = 173.7178;
constexpr double Convergence = 0.000001;

double G(double phi) { return 1.0 / std::sqrt(1.0 + 3.0 * phi * phi / (std::numbers::pi * std::numbers::pi)); }

double E(double mu, double muJ, double phiJ) { return 1.0 / (1.0 + std::exp(-G(phiJ) * (mu - muJ))); }

// The new volatility, by the Illinois algorithm of Glickman's step 5.
double NewVolatility(double sigma, double phi, double v, double delta, double tau) {
    const double a = std::log(sigma * sigma);
    const auto f = [&](double x) {
        const double ex = std::exp(x);
        const double d = phi * phi + v + ex;
        return ex * (delta * delta - phi * phi - v - ex) / (2.0 * d * d) - (x - a) / (tau * tau);
    };
    double big = a;
    double small = 0.0;
    if (delta * delta > phi * phi + v) {
        small = std::log(delta * delta - phi * phi - v);
    } else {
        int k = 1;
        while (f(a - k * tau) < 0.0) ++k;
        small = a - k * tau;
    }
    double fBig = f(big);
    double fSmall = f(small);
    for (int step = 0; std::fabs(small - big) > Convergence && step < 200; ++step) {
        const double c = big + (big - small) * fBig / (fSmall - fBig);
        const double fC = f(c);
        if (fC * fSmall <= 0.0) {
            big = small;
            fBig = fSmall;
        } else {
            fBig /= 2.0;
        }
        small = c;
        fSmall = fC;
    }
    return std::exp(big / 2.0);
}

GlickoRating Bounded(GlickoRating rating) {
    rating.Deviation = std::clamp(rating.Deviation, GlickoMinDeviation, GlickoMaxDeviation);
    return rating;
}

}  // namespace

double ExpectedScore(const GlickoRating& player, const GlickoRating& opponent) {
    return E((player.Rating - 1500.0) / Scale, (opponent.Rating - 1500.0) / Scale, opponent.Deviation / Scale);
}

GlickoRating RatedAfter(const GlickoRating& before, std::span<const GlickoGame> games, double tau) {
    const double mu = (before.Rating - 1500.0) / Scale;
    const double phi = before.Deviation / Scale;
    const double sigma = before.Volatility;
    if (games.empty()) {
        const double widened = std::sqrt(phi * phi + sigma * sigma) * Scale;
        return Bounded({before.Rating, widened, sigma});
    }
    double vInverse = 0.0;
    double sum = 0.0;
    for (const GlickoGame& game : games) {
        const double muJ = (game.Opponent.Rating - 1500.0) / Scale;
        const double phiJ = game.Opponent.Deviation / Scale;
        const double g = G(phiJ);
        const double e = E(mu, muJ, phiJ);
        vInverse += g * g * e * (1.0 - e);
        sum += g * (game.Score - e);
    }
    const double v = 1.0 / vInverse;
    const double delta = v * sum;
    const double newSigma = NewVolatility(sigma, phi, v, delta, tau);
    const double phiStar = std::sqrt(phi * phi + newSigma * newSigma);
    const double newPhi = 1.0 / std::sqrt(1.0 / (phiStar * phiStar) + 1.0 / v);
    const double newMu = mu + newPhi * newPhi * sum;
    return Bounded({newMu * Scale + 1500.0, newPhi * Scale, newSigma});
}

}  // namespace korvel
