// The page's clock stands at noon: the secret of every round is then the one the native build
// computed. For the tests and the benchmarks alike, before the page loads.
export function atNoon(page) {
    return page.evaluateOnNewDocument(() => {
        const RealDate = Date;
        const noon = new RealDate(2024, 0, 1, 12, 0, 0, 0).getTime();
        window.Date = class extends RealDate {
            constructor(...values) {
                super(...(values.length ? values : [noon]));
            }
            static now() {
                return noon;
            }
        };
    });
}
