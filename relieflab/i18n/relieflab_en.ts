<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>relieflab::Messages</name>
    <message>
        <source>Остановлено по пределу в %1 шагов: точность не достигнута</source>
        <translation>Stopped at the limit of %1 steps: tolerance not reached</translation>
    </message>
    <message>
        <source>Вычисление прервано: получено нечисловое значение</source>
        <translation>Computation stopped: a value is not a number</translation>
    </message>
    <message>
        <source>Метод не учитывает ограничения</source>
        <translation>The method ignores the constraints</translation>
    </message>
    <message>
        <source>шаг должен быть положительным числом</source>
        <translation>the step must be a positive number</translation>
    </message>
    <message>
        <source>шаг слишком мал: поиск проверял бы больше %1 точек; нужен шаг не меньше %2</source>
        <translation>step too small: the search would test more than %1 points; the step must be at least %2</translation>
    </message>
    <message>
        <source>матрица вырождена</source>
        <translation>singular matrix</translation>
    </message>
    <message>
        <source>Поверхность не построена: линии уровня квадратичной функции не замкнуты (нужно a &gt; 0 и 4ab &gt; c²)</source>
        <translation>Surface not built: the level lines of the quadratic function are not closed (a &gt; 0 and 4ab &gt; c² needed)</translation>
    </message>
    <message>
        <source>Поверхность не построена: не удалось вычислить её центр, минимум функции (получено нечисловое значение)</source>
        <translation>Surface not built: its centre, the minimum of the function, could not be computed (a value is not a number)</translation>
    </message>
    <message>
        <source>Поверхность не построена: не удалось вычислить её размеры по x1 и x2 (получено нечисловое значение)</source>
        <translation>Surface not built: its extents along x1 and x2 could not be computed (a value is not a number)</translation>
    </message>
    <message>
        <source>Поверхность не построена: не удалось вычислить её верхний уровень (получено нечисловое значение)</source>
        <translation>Surface not built: its top level could not be computed (a value is not a number)</translation>
    </message>
    <message>
        <source>Поверхность не построена: не удалось вычислить шаг её сетки (получено нечисловое значение)</source>
        <translation>Surface not built: its grid step could not be computed (a value is not a number)</translation>
    </message>
    <message>
        <source>минимум</source>
        <translation>minimum</translation>
    </message>
    <message>
        <source>седловая точка</source>
        <translation>saddle point</translation>
    </message>
    <message>
        <source>максимум</source>
        <translation>maximum</translation>
    </message>
    <message>
        <source>вырожденная точка</source>
        <translation>degenerate point</translation>
    </message>
    <message>
        <source>не стационарная точка: |grad f| ≫ ε</source>
        <translation>not a stationary point: |grad f| ≫ ε</translation>
    </message>
    <message>
        <source>вид точки неизвестен</source>
        <translation>kind of point unknown</translation>
    </message>
    <message>
        <source>; f выросла</source>
        <translation>; f rose</translation>
    </message>
    <message>
        <source>; до минимума %1</source>
        <translation>; %1 from the minimum</translation>
    </message>
    <message>
        <source>Конечная точка: %1</source>
        <translation>End point: %1</translation>
    </message>
</context>
<context>
    <name>relieflab::Names</name>
    <message>
        <source>Квадратичная</source>
        <translation>Quadratic</translation>
    </message>
    <message>
        <source>Биквадратичная</source>
        <translation>Biquadratic</translation>
    </message>
    <message>
        <source>Розенброка</source>
        <translation>Rosenbrock</translation>
    </message>
    <message>
        <source>Наискорейшего спуска</source>
        <translation>Steepest descent</translation>
    </message>
    <message>
        <source>Сопряженных градиентов</source>
        <translation>Conjugate gradients</translation>
    </message>
    <message>
        <source>Ньютона</source>
        <translation>Newton</translation>
    </message>
    <message>
        <source>Ньютона обобщенный</source>
        <translation>Generalized Newton</translation>
    </message>
    <message>
        <source>Девидона-Флетчера-Пауэла</source>
        <translation>Davidon-Fletcher-Powell</translation>
    </message>
    <message>
        <source>Регулярного симплекса</source>
        <translation>Regular simplex</translation>
    </message>
    <message>
        <source>Деформируемого многогранника</source>
        <translation>Nelder-Mead</translation>
    </message>
    <message>
        <source>редукция</source>
        <translation>reduction</translation>
    </message>
    <message>
        <source>растяжение</source>
        <translation>expansion</translation>
    </message>
    <message>
        <source>сжатие</source>
        <translation>contraction</translation>
    </message>
    <message>
        <source>Последовательного поиска</source>
        <translation>Sequential search</translation>
    </message>
    <message>
        <source>Равномерой итерации</source>
        <translation>Uniform search</translation>
    </message>
    <message>
        <source>Дихтомии</source>
        <translation>Dichotomy</translation>
    </message>
    <message>
        <source>БФГШ</source>
        <translation>BFGS</translation>
    </message>
    <message>
        <source>Доверительной области</source>
        <translation>Trust region</translation>
    </message>
    <message>
        <source>Спуска с постоянным шагом</source>
        <translation>Fixed-step descent</translation>
    </message>
    <message>
        <source>Тяжелого шарика</source>
        <translation>Heavy ball</translation>
    </message>
    <message>
        <source>Нестерова</source>
        <translation>Nesterov</translation>
    </message>
    <message>
        <source>Adam</source>
        <translation>Adam</translation>
    </message>
    <message>
        <source>принят; Δ↑</source>
        <translation>accepted; Δ↑</translation>
    </message>
    <message>
        <source>принят; Δ=</source>
        <translation>accepted; Δ=</translation>
    </message>
    <message>
        <source>принят; Δ↓</source>
        <translation>accepted; Δ↓</translation>
    </message>
    <message>
        <source>отклонен; Δ↓</source>
        <translation>rejected; Δ↓</translation>
    </message>
    <message>
        <source>нет убывания</source>
        <translation>no decrease</translation>
    </message>
    <message>
        <source>шаг &lt; округления</source>
        <translation>step &lt; rounding</translation>
    </message>
    <message>
        <source>sᵀy ≤ 0: H та же</source>
        <translation>sᵀy ≤ 0: H unchanged</translation>
    </message>
</context>
<context>
    <name>relieflab::NumberText</name>
    <message>
        <source>«%1» не является конечным числом</source>
        <translation>“%1” is not a finite number</translation>
    </message>
    <message>
        <source>«%1»: число слишком велико по модулю</source>
        <translation>“%1”: the number is too large in magnitude</translation>
    </message>
    <message>
        <source>«%1»: число слишком близко к нулю</source>
        <translation>“%1”: the number is too close to zero</translation>
    </message>
    <message>
        <source>«%1» не является числом</source>
        <translation>“%1” is not a number</translation>
    </message>
</context>
<context>
    <name>relieflab::about_box</name>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Методы минимизации функций двух переменных</source>
        <translation>Methods of minimizing functions of two variables</translation>
    </message>
    <message>
        <source>Поверхность функции, ограничения и ход метода в трёх измерениях</source>
        <translation>The function&apos;s surface, the constraints and the method&apos;s path in three dimensions</translation>
    </message>
    <message>
        <source>Версия %1</source>
        <translation>Version %1</translation>
    </message>
</context>
<context>
    <name>relieflab::application</name>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>relieflab::coefficients_dialog</name>
    <message>
        <source>Коэффициенты при функциях</source>
        <translation>Coefficients of the functions</translation>
    </message>
    <message>
        <source>Квадратичная :        ax^2+by^2+cxy+dx+ey+f  </source>
        <translation>Quadratic :           ax^2+by^2+cxy+dx+ey+f  </translation>
    </message>
    <message>
        <source>Биквадратичная :   ax^4+bx^2*y^2+cy^4+dx^2+ey^2+f</source>
        <translation>Biquadratic :       ax^4+bx^2*y^2+cy^4+dx^2+ey^2+f</translation>
    </message>
    <message>
        <source>Розенброка  :          a(x^2+by)^2+c(dx+e)^2</source>
        <translation>Rosenbrock  :        a(x^2+by)^2+c(dx+e)^2</translation>
    </message>
    <message>
        <source>По умолчанию</source>
        <translation>Default</translation>
    </message>
</context>
<context>
    <name>relieflab::comparison_plot</name>
    <message>
        <source>Шаг</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>точность</source>
        <translation>tolerance</translation>
    </message>
</context>
<context>
    <name>relieflab::comparison_table_model</name>
    <message>
        <source>Метод</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>Шагов</source>
        <translation>Steps</translation>
    </message>
    <message>
        <source>Выч. F</source>
        <translation>F evals</translation>
    </message>
    <message>
        <source>Выч. ∇F</source>
        <translation>∇F evals</translation>
    </message>
    <message>
        <source>Выч. ∇²F</source>
        <translation>∇²F evals</translation>
    </message>
    <message>
        <source>До минимума</source>
        <translation>To minimum</translation>
    </message>
    <message>
        <source>Окончание</source>
        <translation>Ended</translation>
    </message>
    <message>
        <source>Время, мс</source>
        <translation>Time, ms</translation>
    </message>
    <message>
        <source>Число шагов прогона</source>
        <translation>Number of steps of the run</translation>
    </message>
    <message>
        <source>Вычислений функции</source>
        <translation>Evaluations of the function</translation>
    </message>
    <message>
        <source>Вычислений градиента</source>
        <translation>Evaluations of the gradient</translation>
    </message>
    <message>
        <source>Вычислений матрицы вторых производных</source>
        <translation>Evaluations of the matrix of second derivatives</translation>
    </message>
    <message>
        <source>Конечная точка</source>
        <translation>Final point</translation>
    </message>
    <message>
        <source>Значение функции в конечной точке</source>
        <translation>Value of the function at the final point</translation>
    </message>
    <message>
        <source>Норма градиента функции в конечной точке</source>
        <translation>Norm of the function&apos;s gradient at the final point</translation>
    </message>
    <message>
        <source>Расстояние от конечной точки до ближайшего известного минимума функции</source>
        <translation>Distance from the final point to the nearest known minimum of the function</translation>
    </message>
    <message>
        <source>Чем закончился прогон</source>
        <translation>How the run ended</translation>
    </message>
    <message>
        <source>Время прогона</source>
        <translation>Time of the run</translation>
    </message>
    <message>
        <source>сбой: %1</source>
        <translation>fault: %1</translation>
    </message>
    <message>
        <source>точность достигнута</source>
        <translation>tolerance reached</translation>
    </message>
    <message>
        <source>предел шагов</source>
        <translation>step limit</translation>
    </message>
    <message>
        <source>матрица вырождена</source>
        <translation>singular matrix</translation>
    </message>
    <message>
        <source>нечисловое значение</source>
        <translation>not a number</translation>
    </message>
    <message>
        <source>не выполнен</source>
        <translation>not run</translation>
    </message>
    <message>
        <source>, ограничения не учтены</source>
        <translation>, constraints ignored</translation>
    </message>
    <message>
        <source>Минимум функции при этих коэффициентах неизвестен</source>
        <translation>The function&apos;s minimum is not known for these coefficients</translation>
    </message>
</context>
<context>
    <name>relieflab::comparison_window</name>
    <message>
        <source>Сравнение методов</source>
        <translation>Comparison of methods</translation>
    </message>
    <message>
        <source>Остановить</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Взять метод</source>
        <translation>Take method</translation>
    </message>
    <message>
        <source>Выбрать метод выделенной строки в главном окне и выполнить его</source>
        <translation>Choose the method of the selected row in the main window and run it</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Функция: %1;  начальная точка (%2; %3);  точность %4;  одномерный поиск: %5, шаг %6;  %7</source>
        <translation>Function: %1;  start point (%2; %3);  tolerance %4;  line search: %5, step %6;  %7</translation>
    </message>
    <message>
        <source>с ограничениями</source>
        <translation>with constraints</translation>
    </message>
    <message>
        <source>без ограничений</source>
        <translation>without constraints</translation>
    </message>
    <message>
        <source>Остановлено: выполнено методов %1 из %2</source>
        <translation>Stopped: %1 of %2 methods run</translation>
    </message>
    <message>
        <source>Задача изменилась: сравнение остановлено после %1 из %2 методов</source>
        <translation>The problem changed: comparison stopped after %1 of %2 methods</translation>
    </message>
    <message>
        <source>Выполняется: %1 (%2 из %3)…</source>
        <translation>Running: %1 (%2 of %3)…</translation>
    </message>
    <message>
        <source>Готово: %1 методов за %2 мс</source>
        <translation>Done: %1 methods in %2 ms</translation>
    </message>
    <message>
        <source>Сохранить таблицу…</source>
        <translation>Save table…</translation>
    </message>
    <message>
        <source>Таблица сравнения в файл CSV</source>
        <translation>The comparison table to a CSV file</translation>
    </message>
    <message>
        <source>Сохранить рисунок…</source>
        <translation>Save picture…</translation>
    </message>
    <message>
        <source>Таблица сравнения, как она видна, в файл PNG</source>
        <translation>The comparison table, as shown, to a PNG file</translation>
    </message>
    <message>
        <source>Двойной щелчок: взять метод; правая кнопка или F1: справка о методе</source>
        <translation>Double click: take the method; right button or F1: help on the method</translation>
    </message>
    <message>
        <source>Справка о методе</source>
        <translation>Help on the method</translation>
    </message>
    <message>
        <source>Все шаги</source>
        <translation>All steps</translation>
    </message>
    <message>
        <source>Ось шагов до конца самого длинного расчета; без отметки — до удвоенной медианы длин расчетов</source>
        <translation>The step axis to the end of the longest run; unchecked, to twice the median length of the runs</translation>
    </message>
</context>
<context>
    <name>relieflab::constraints_dialog</name>
    <message>
        <source>Список ограничений</source>
        <translation>List of constraints</translation>
    </message>
    <message>
        <source>Линейное</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>Квадратичное</source>
        <translation>Quadratic</translation>
    </message>
    <message>
        <source>Введите правильное значение: %1</source>
        <translation>Enter a valid value: %1</translation>
    </message>
</context>
<context>
    <name>relieflab::convergence_plot</name>
    <message>
        <source>Шаг</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>точность</source>
        <translation>tolerance</translation>
    </message>
</context>
<context>
    <name>relieflab::file_export</name>
    <message>
        <source>Сохранить таблицу</source>
        <translation>Save table</translation>
    </message>
    <message>
        <source>Таблицы CSV (*.csv)</source>
        <translation>CSV tables (*.csv)</translation>
    </message>
    <message>
        <source>Все файлы (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>Сохранить рисунок</source>
        <translation>Save picture</translation>
    </message>
    <message>
        <source>Рисунки PNG (*.png)</source>
        <translation>PNG pictures (*.png)</translation>
    </message>
    <message>
        <source>Не удалось сохранить файл «%1»:
%2</source>
        <translation>Could not save the file “%1”:
%2</translation>
    </message>
    <message>
        <source>нет такого файла или папки</source>
        <translation>no such file or folder</translation>
    </message>
    <message>
        <source>в пути имя файла вместо папки</source>
        <translation>the path has a file where a folder should be</translation>
    </message>
    <message>
        <source>это имя папки</source>
        <translation>this is the name of a folder</translation>
    </message>
    <message>
        <source>нет права на запись</source>
        <translation>no permission to write</translation>
    </message>
    <message>
        <source>операция не разрешена</source>
        <translation>operation not permitted</translation>
    </message>
    <message>
        <source>диск доступен только для чтения</source>
        <translation>the disk is read-only</translation>
    </message>
    <message>
        <source>на диске нет места</source>
        <translation>no space left on the disk</translation>
    </message>
    <message>
        <source>исчерпана дисковая квота</source>
        <translation>the disk quota is used up</translation>
    </message>
    <message>
        <source>файл слишком велик</source>
        <translation>the file is too large</translation>
    </message>
    <message>
        <source>слишком длинное имя файла</source>
        <translation>the file name is too long</translation>
    </message>
    <message>
        <source>путь замкнут символическими ссылками</source>
        <translation>the path loops through symbolic links</translation>
    </message>
    <message>
        <source>файл уже существует</source>
        <translation>the file already exists</translation>
    </message>
    <message>
        <source>файл занят</source>
        <translation>the file is busy</translation>
    </message>
    <message>
        <source>устройство занято</source>
        <translation>the device is busy</translation>
    </message>
    <message>
        <source>открыто слишком много файлов</source>
        <translation>too many files are open</translation>
    </message>
    <message>
        <source>ошибка ввода-вывода</source>
        <translation>input/output error</translation>
    </message>
    <message>
        <source>нет такого устройства</source>
        <translation>no such device</translation>
    </message>
</context>
<context>
    <name>relieflab::help_window</name>
    <message>
        <source>Назад</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Вперед</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>Содержание</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
</context>
<context>
    <name>relieflab::line_search_dialog</name>
    <message>
        <source>Выберите метод одномерной минимизации</source>
        <translation>Choose the line search method</translation>
    </message>
    <message>
        <source>Погрешность</source>
        <translation>Tolerance</translation>
    </message>
</context>
<context>
    <name>relieflab::main_window</name>
    <message>
        <source>Сколько раз прогон вычислил функцию F, её градиент ∇F и матрицу вторых производных ∇²F</source>
        <translation>How many times the run evaluated the function F, its gradient ∇F and the matrix of second derivatives ∇²F</translation>
    </message>
    <message>
        <source>График сходимости</source>
        <translation>Convergence plot</translation>
    </message>
    <message>
        <source>Функция</source>
        <translation>Function</translation>
    </message>
    <message>
        <source>Построить f(x,y)</source>
        <translation>Build f(x,y)</translation>
    </message>
    <message>
        <source>Метод</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>Начальная точка</source>
        <translation>Start point</translation>
    </message>
    <message>
        <source>Автоматический расчет</source>
        <translation>Automatic run</translation>
    </message>
    <message>
        <source>Старт/шаг</source>
        <translation>Start/step</translation>
    </message>
    <message>
        <source>Рестарт</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>Плоский вид / объемный вид</source>
        <translation>Flat view / 3-D view</translation>
    </message>
    <message>
        <source>Кол-во итераций:</source>
        <translation>Iterations:</translation>
    </message>
    <message>
        <source>шаг:</source>
        <translation>step:</translation>
    </message>
    <message>
        <source>Ограничения</source>
        <translation>Constraints</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Создать</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Вид</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Результаты</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>Масштаб</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Панель инструментов</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>Строка статуса</source>
        <translation>Status bar</translation>
    </message>
    <message>
        <source>Язык</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Функции</source>
        <translation>Functions</translation>
    </message>
    <message>
        <source>Методы</source>
        <translation>Methods</translation>
    </message>
    <message>
        <source>Параметры</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>Коэффициенты</source>
        <translation>Coefficients</translation>
    </message>
    <message>
        <source>Погрешность</source>
        <translation>Tolerance</translation>
    </message>
    <message>
        <source>Методы одномерной минимизации</source>
        <translation>Line search methods</translation>
    </message>
    <message>
        <source>Действия</source>
        <translation>Actions</translation>
    </message>
    <message>
        <source>Сравнить методы</source>
        <translation>Compare methods</translation>
    </message>
    <message>
        <source>Помощь</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Язык интерфейса сменится при следующем запуске программы.</source>
        <translation>The interface language will change the next time the program starts.</translation>
    </message>
    <message>
        <source>Вычислений  F: %1   ∇F: %2   ∇²F: %3</source>
        <translation>Evaluations  F: %1   ∇F: %2   ∇²F: %3</translation>
    </message>
    <message>
        <source>Сначала постройте функцию (меню «Функции»)</source>
        <translation>Build a function first (menu “Functions”)</translation>
    </message>
    <message>
        <source>Выберите метод в списке «Метод»</source>
        <translation>Choose a method in the “Method” list</translation>
    </message>
    <message>
        <source> Время расчета: %1 мс</source>
        <translation> Run time: %1 ms</translation>
    </message>
    <message>
        <source>Под указателем нет поверхности: начальная точка не изменена</source>
        <translation>No surface under the pointer: start point unchanged</translation>
    </message>
    <message>
        <source>Сохранить таблицу…</source>
        <translation>Save table…</translation>
    </message>
    <message>
        <source>Журнал итераций в файл CSV</source>
        <translation>The iteration log to a CSV file</translation>
    </message>
    <message>
        <source>Сохранить рисунок…</source>
        <translation>Save picture…</translation>
    </message>
    <message>
        <source>Текущий кадр в файл PNG</source>
        <translation>The current frame to a PNG file</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Справка о методе, функции или программе</source>
        <translation>Help on the method, the function or the program</translation>
    </message>
    <message>
        <source>Параметры метода…</source>
        <translation>Method settings…</translation>
    </message>
    <message>
        <source>Настройки выбранного метода: доверительной области, шага, Adam</source>
        <translation>The chosen method&apos;s settings: trust region, step, Adam</translation>
    </message>
    <message>
        <source>Все тринадцать методов из начальной точки, рядом</source>
        <translation>All thirteen methods from the start point, side by side</translation>
    </message>
</context>
<context>
    <name>relieflab::method_settings_dialog</name>
    <message>
        <source>Начальный радиус Δ₀:</source>
        <translation>Initial radius Δ₀:</translation>
    </message>
    <message>
        <source>Наибольший радиус Δmax:</source>
        <translation>Largest radius Δmax:</translation>
    </message>
    <message>
        <source>Порог η:</source>
        <translation>Threshold η:</translation>
    </message>
    <message>
        <source>Шаг α:</source>
        <translation>Step α:</translation>
    </message>
    <message>
        <source>Инерция β:</source>
        <translation>Momentum β:</translation>
    </message>
    <message>
        <source>Радиус доверительной области на первом шаге</source>
        <translation>The radius of the trust region at the first step</translation>
    </message>
    <message>
        <source>Выше этого значения радиус не растет</source>
        <translation>The radius never grows beyond this value</translation>
    </message>
    <message>
        <source>Шаг принимается, если ρ &gt; η</source>
        <translation>A step is accepted when ρ &gt; η</translation>
    </message>
    <message>
        <source>Скорость обучения: x ← x − α·∇F</source>
        <translation>The learning rate: x ← x − α·∇F</translation>
    </message>
    <message>
        <source>Доля прошлого перемещения: v ← β·v − α·∇F</source>
        <translation>The share of the last move kept: v ← β·v − α·∇F</translation>
    </message>
    <message>
        <source>Затухание среднего градиента</source>
        <translation>The decay of the mean gradient</translation>
    </message>
    <message>
        <source>Затухание среднего квадрата градиента</source>
        <translation>The decay of the mean square of the gradient</translation>
    </message>
    <message>
        <source>Добавка к знаменателю</source>
        <translation>Added to the denominator</translation>
    </message>
    <message>
        <source>По умолчанию</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Параметры доверительной области</source>
        <translation>Trust region settings</translation>
    </message>
    <message>
        <source>Параметры метода Adam</source>
        <translation>Adam settings</translation>
    </message>
    <message>
        <source>Параметры шага</source>
        <translation>Step settings</translation>
    </message>
    <message>
        <source>(по умолчанию %1)</source>
        <translation>(default %1)</translation>
    </message>
    <message>
        <source>Нужно: 0 &lt; начальный радиус ≤ наибольший радиус, 0 ≤ η &lt; 1.</source>
        <translation>Required: 0 &lt; initial radius ≤ largest radius, 0 ≤ η &lt; 1.</translation>
    </message>
    <message>
        <source>Нужно: α &gt; 0, 0 ≤ β₁ &lt; 1, 0 ≤ β₂ &lt; 1, ε &gt; 0.</source>
        <translation>Required: α &gt; 0, 0 ≤ β₁ &lt; 1, 0 ≤ β₂ &lt; 1, ε &gt; 0.</translation>
    </message>
    <message>
        <source>Нужно: α &gt; 0.</source>
        <translation>Required: α &gt; 0.</translation>
    </message>
    <message>
        <source>Нужно: α &gt; 0, 0 ≤ β &lt; 1.</source>
        <translation>Required: α &gt; 0, 0 ≤ β &lt; 1.</translation>
    </message>
</context>
<context>
    <name>relieflab::problem_dialog</name>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>relieflab::start_point_dialog</name>
    <message>
        <source>Установка Х0</source>
        <translation>Start point X0</translation>
    </message>
</context>
<context>
    <name>relieflab::step_table_model</name>
    <message>
        <source>Прим</source>
        <translation>Note</translation>
    </message>
</context>
<context>
    <name>relieflab::tolerance_dialog</name>
    <message>
        <source>Погрешность</source>
        <translation>Tolerance</translation>
    </message>
    <message>
        <source>Погрешность должна быть больше нуля</source>
        <translation>The tolerance must be greater than zero</translation>
    </message>
</context>
</TS>
